#include "tests/support/MainWindowFixture.h"
#include "window/dialogs/TCutNumbers_Form.h"
#include "model/Exceptions.h"
#include "window/controls/TLayoutFileDialog.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using F = MainWindowFixture;

// The program's dialogs often open over the page. A click on one of them is
// a click on the dialog: the colour, file and message dialogs must not select,
// deselect or drag anything on the page beneath. The About box, a form of the
// program's own, is seen by the pointer tracking like the main window.
class TestDialogsOverPage : public QObject
{
    Q_OBJECT

private slots:
    void init() { F::Open(); }
    void cleanup()
    {
        TApplication::ExceptionHook = nullptr;
        F::Close();
    }

    void colourOkByMouseKeepsSelection();
    void fileDialogCancelByMouseChangesNothing_data();
    void fileDialogCancelByMouseChangesNothing();
    void errorBoxOkByMouseKeepsSelection();
    void pressOnAboutBoxActsOnPage();
    void menuDialogOkByMouseKeepsSelection();
    void completionListClosesWithTheDialog();
};

namespace {

// A page point well away from the element the tests select at 100,100.
const QPoint kOverPage(420, 300);

// Moves a shown window so that its point `inWindow` lies over the page point,
// or within a few pixels of it where the dialog's layout still settles.
void PlaceOverPage(QWidget* window, QPoint inWindow, QPoint pagePoint)
{
    const QPoint target = MainForm->Zalt_QuickRep->mapToGlobal(pagePoint);
    window->move(window->pos() + target - window->mapToGlobal(inWindow));
    QTRY_VERIFY((window->windowHandle()->mapToGlobal(inWindow) - target).manhattanLength() <= 8);
}

// A left click on a dialog's button lying over the page, sent to the dialog's
// window as the window system sends it.
void ClickOverPage(QAbstractButton* button)
{
    QWidget* window = button->window();
    PlaceOverPage(window, button->mapTo(window, button->rect().center()), kOverPage);
    const QPoint at = button->mapTo(window, button->rect().center());
    QVERIFY(MainForm->IsInWorkArea(window->windowHandle()->mapToGlobal(at)));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

QAbstractButton* DialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(which) : nullptr;
}

// A dialog that a failed answer left open would hold the test forever; it is
// closed after a while, so that the checks fail instead.
class ModalWatchdog
{
public:
    ModalWatchdog()
    {
        m_timer.setInterval(15000);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Runs a command that opens a modal dialog, and waits until it is answered.
void RunModal(const std::function<void()>& command)
{
    ModalWatchdog watchdog;
    bool done = false;
    QTimer::singleShot(0, qApp, [&done, command] {
        command();
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QVERIFY(!QApplication::activeModalWidget());
}

void CheckSelected(TcxLabel* e)
{
    QCOMPARE(MainForm->SelectedElement, e);
    QVERIFY(MainForm->Selection_Shape->isVisible());
    QCOMPARE(e->PopupMenu, MainForm->PopupMenu1);
}

} // namespace

void TestDialogsOverPage::colourOkByMouseKeepsSelection()
{
    TcxLabel* e = F::Create(100, 100);
    const QString status = MainForm->StatusBar->PanelText(0);
    bool clicked = false;
    F::AnswerDialog<QColorDialog>([&clicked](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x10, 0x80, 0x30));
        QAbstractButton* ok = DialogButton(dialog, QDialogButtonBox::Ok);
        QVERIFY(ok);
        ClickOverPage(ok);
        clicked = true;
    });
    RunModal([] { F::ClickWidget(MainForm->sColorSelect); });
    QVERIFY(clicked);

    CheckSelected(e);
    QCOMPARE(MainForm->sColorSelect->ColorValue(), 0x308010);
    QCOMPARE(e->Font().Color, 0x308010);
    QCOMPARE(MainForm->StatusBar->PanelText(0), status);
}

void TestDialogsOverPage::fileDialogCancelByMouseChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << "N5";
    QTest::newRow("load") << "N6";
}

void TestDialogsOverPage::fileDialogCancelByMouseChangesNothing()
{
    QFETCH(QString, command);
    TcxLabel* e = F::Create(100, 100);
    TcxLabel* other = F::Create(300, 200);
    F::ClickWidget(e);
    CheckSelected(e);

    bool clicked = false;
    F::AnswerDialog<QFileDialog>([&clicked](QFileDialog* dialog) {
        QAbstractButton* cancel = DialogButton(dialog, QDialogButtonBox::Cancel);
        QVERIFY(cancel);
        ClickOverPage(cancel);
        clicked = true;
    });
    auto* action = MainForm->findChild<QAction*>(command);
    QVERIFY(action);
    RunModal([action] { action->trigger(); });
    QVERIFY(clicked);

    CheckSelected(e);
    QCOMPARE(e->pos(), QPoint(100, 100));
    QCOMPARE(other->pos(), QPoint(300, 200));
    QCOMPARE(other->PopupMenu, nullptr);
}

void TestDialogsOverPage::errorBoxOkByMouseKeepsSelection()
{
    TcxLabel* e = F::Create(100, 100);
    TApplication::ExceptionHook = nullptr;
    bool clicked = false;
    F::AnswerDialog<QMessageBox>([&clicked](QMessageBox* box) {
        QCOMPARE(box->objectName(), QStringLiteral("ErrorBox"));
        ClickOverPage(box->button(QMessageBox::Ok));
        clicked = true;
    });
    // Any handler's exception ends in the error box.
    ModalWatchdog watchdog;
    QTimer::singleShot(0, qApp, [] { throw EReadError(QStringLiteral("Stream read error")); });
    QTRY_VERIFY(clicked);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(clicked);
    CheckSelected(e);
}

void TestDialogsOverPage::pressOnAboutBoxActsOnPage()
{
    F::Create(100, 100);
    bool pressed = false;
    QPoint at;
    F::AnswerDialog<TAbout_Form>([&pressed, &at](TAbout_Form* about) {
        const QPoint inMemo = about->Memo1->geometry().center();
        PlaceOverPage(about, inMemo, kOverPage);
        at = about->windowHandle()->mapToGlobal(inMemo);
        QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, inMemo);
        pressed = true;
        about->close();
    });
    RunModal([] { MainForm->N9->trigger(); });
    QVERIFY(pressed);

    // As a press on the empty page: the selection goes, the status follows.
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QVERIFY(!MainForm->Selection_Shape->isVisible());
    const QPoint onPage = MainForm->Zalt_QuickRep->mapFromGlobal(at);
    QCOMPARE(MainForm->StatusBar->PanelText(0),
        QStringLiteral("x=%1; y=%2").arg(onPage.x()).arg(onPage.y()));
}

// The cut-numbers dialog shows the selected element's new start in the panel;
// its OK lying over the page must not take the selection away first.
void TestDialogsOverPage::menuDialogOkByMouseKeepsSelection()
{
    TcxLabel* e = F::Create(100, 100);
    bool clicked = false;
    F::AnswerDialog<TCutNumbers_Form>([&clicked](TCutNumbers_Form* dialog) {
        QAbstractButton* ok = DialogButton(dialog, QDialogButtonBox::Ok);
        QVERIFY(ok);
        ClickOverPage(ok);
        clicked = true;
    });
    RunModal([] { MainForm->CutNumbers_Action->trigger(); });
    QVERIFY(clicked);
    CheckSelected(e);
}

void TestDialogsOverPage::completionListClosesWithTheDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : { "layout1.zif", "layout2.zif" }) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("object Zalt_QuickRep: TQuickRep\r\nend\r\n");
    }
    QWidget* popup = nullptr;
    F::AnswerDialog<QFileDialog>([&](QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit && edit->completer());
        popup = edit->completer()->popup();
        // The full path typed key by key; the folder's names come in while
        // typing and the completion list opens with them.
        QTest::keyClicks(edit, dir.path() + QStringLiteral("/layout"));
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClicks(edit, QStringLiteral("1.zif"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    RunModal([] { MainForm->N6->trigger(); });
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    // The next click on the page is a click on the page.
    F::Create(100, 100);
    F::Click(F::OnPage(420, 300));
    QCOMPARE(MainForm->SelectedElement, nullptr);

    // Names of the folder arriving late would open the list again.
    auto* completer
        = MainForm->OpenDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->completer();
    completer->complete();
    QVERIFY(popup->isVisible());
    QTRY_VERIFY(!popup->isVisible());
}

ZIFFERON_GUI_TEST_MAIN(TestDialogsOverPage)
#include "test_dialogs_over_page.moc"
