/*
 * Checks that an exception leaving a Qt event handler is caught by the application object, shown
 * to the user, and does not stop the event loop. For most tests a hook collects the message text
 * instead of opening a box, and cleanup removes it again. The last test runs without the hook and
 * answers the real message box, which needs a timer queued beforehand because the box blocks the
 * click that caused it.
 */
#include "window/TApplication.h"
#include "model/Exceptions.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

// Throws the given kind of exception with the given message.
void Throw(const QString& kind, const QString& message)
{
    if (kind == u"EConvertError")
        throw EConvertError(message);
    if (kind == u"EFOpenError")
        throw EFOpenError(message);
    if (kind == u"Exception")
        throw Exception(message);
    // Any other kind, such as the "std" used in the data rows, becomes a plain standard exception
    // outside the program's own classes.
    throw std::runtime_error(message.toStdString());
}

} // namespace

class TestErrorBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void applicationTitle();
    void exceptionFromClickHandlerIsShownAndProgramCarriesOn_data();
    void exceptionFromClickHandlerIsShownAndProgramCarriesOn();
    void exceptionFromQueuedCallIsShown();
    void realErrorBox();

private:
    QStringList m_shown;
};

void TestErrorBox::init()
{
    m_shown.clear();
    // The hook is static and holds a pointer to this test object, so cleanup has to reset it after
    // each test.
    TApplication::ExceptionHook = [this](const QString& text) { m_shown << text; };
}

void TestErrorBox::cleanup()
{
    TApplication::ExceptionHook = nullptr;
}

void TestErrorBox::applicationTitle()
{
    QVERIFY(qobject_cast<TApplication*>(qApp));
    QCOMPARE(TApplication::Title(), u"Zifferon"_qs);
    QCOMPARE(QCoreApplication::applicationName(), u"Zifferon"_qs);
    QCOMPARE(QGuiApplication::applicationDisplayName(), u"Zifferon"_qs);
}

void TestErrorBox::exceptionFromClickHandlerIsShownAndProgramCarriesOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // A message ending in a letter gets a full stop when shown; one that already ends in a full
    // stop or an exclamation mark is left alone.
    QTest::newRow("conversion error gets a full stop")
        << u"EConvertError"_qs << u"'abc' is not a valid integer value"_qs
        << u"'abc' is not a valid integer value."_qs;
    QTest::newRow("open error ending in a letter")
        << u"EFOpenError"_qs << u"Cannot open file /tmp/x.zif"_qs
        << u"Cannot open file /tmp/x.zif."_qs;
    QTest::newRow("full stop already there") << u"Exception"_qs << u"Done."_qs << u"Done."_qs;
    QTest::newRow("ends before the full stop") << u"Exception"_qs << u"Stopped!"_qs << u"Stopped!"_qs;
    QTest::newRow("Russian text")
        << u"Exception"_qs << u"Ошибка печати"_qs << u"Ошибка печати."_qs;
    QTest::newRow("standard exception")
        << u"std"_qs << u"List index out of bounds (5)"_qs << u"List index out of bounds (5)"_qs;
}

void TestErrorBox::exceptionFromClickHandlerIsShownAndProgramCarriesOn()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QPushButton button(u"Старт"_qs);
    button.show();
    int started = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++started; // what a handler did before failing stays done
        Throw(kind, message);
    });

    // Merely returning from this call shows that the exception was stopped on its way out of the
    // handler and did not reach the test.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(m_shown, QStringList{shown});
    QCOMPARE(started, 1);

    // The window still works: the next click is handled again.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(m_shown, (QStringList{shown, shown}));
    QCOMPARE(started, 2);
}

void TestErrorBox::exceptionFromQueuedCallIsShown()
{
    bool after = false;
    QTimer::singleShot(0, qApp, [] { throw EReadError(u"Stream read error"_qs); });
    // Queued behind the throwing call, this one runs only if the loop survives the exception.
    // Waiting for it also means the message has been recorded by then.
    QTimer::singleShot(0, qApp, [&] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(m_shown, QStringList{u"Stream read error."_qs});
}

void TestErrorBox::realErrorBox()
{
    // init has just set the hook; without this line the text would be collected and no box would
    // open.
    TApplication::ExceptionHook = nullptr;

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool answered = false;
    // Answer the box once it is up; poll since it opens inside a nested loop.
    auto answer = std::make_shared<std::function<void()>>();
    // A weak hold on itself: a strong one would keep the answer alive forever.
    *answer = [&, weak = std::weak_ptr<std::function<void()>>(answer)] {
        // There is no active modal widget until the box is up, so the function queues itself again
        // every 10 ms until it finds one.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (const auto again = weak.lock())
                QTimer::singleShot(10, qApp, *again);
            return;
        }
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        // Clicking OK ends the box's nested loop, so everything the test needs is copied out of
        // the box before this.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        answered = true;
    };
    // Queued before the click below, because that click does not return until the box has been
    // answered.
    QTimer::singleShot(0, qApp, *answer);

    QPushButton button(u"Загрузить"_qs);
    button.show();
    QObject::connect(&button, &QPushButton::clicked, [] { throw EParserError(u"Invalid property value"_qs); });
    QTest::mouseClick(&button, Qt::LeftButton);

    QVERIFY(answered);
    QCOMPARE(title, u"Zifferon"_qs);
    QCOMPARE(text, u"Invalid property value."_qs);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!QApplication::activeModalWidget());
}

int main(int argc, char* argv[])
{
    // The error handling lives in TApplication, so the test creates one itself; a standard Qt test
    // main would create a plain application object and the exceptions would not be caught.
    TApplication app(argc, argv);
    TestErrorBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_box.moc"
