// Layout files dragged onto the window: one local .zif opens as Загрузить
// opens it, wherever on the window it is dropped; anything else is refused
// while dragging and changes nothing when dropped all the same.

#include "layout_files/LayoutFile.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <sys/stat.h>

using F = MainWindowFixture;

namespace {

// Where on the window a drag ends.
enum class Spot { Page, StartValueBox, PrintPanel, StatusBar };

// Gives the spot as a point in the window's own coordinates, because dragAndDrop sends its events
// to the top-level window. The widgets are asked for their place at each call, so the window must
// be open by then.
QPoint windowPoint(Spot spot)
{
    switch (spot) {
    case Spot::Page:
        return F::OnPage(300, 200);
    case Spot::StartValueBox:
        return F::At(MainForm->StartVal_Edit, MainForm->StartVal_Edit->rect().center());
    case Spot::PrintPanel:
        return F::At(MainForm->StartPause_Button->parentWidget(), QPoint(3, 3));
    case Spot::StatusBar:
        return F::At(MainForm->StatusBar, QPoint(5, 5));
    }
    return {};
}

// Starts out as a refusal with no action. dragAndDrop fills in every field from the three events
// it sends.
struct DragOutcome
{
    bool enterAccepted = false;
    bool moveAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag from another program over the window and its drop, delivered to the
// top-level window as the window system delivers them, so the window finds
// the widget under the pointer itself. The drop is made even when the drag
// was refused, as a misbehaving source might.
DragOutcome dragAndDrop(const QList<QUrl>& urls, Spot spot,
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    // The events carry only a pointer to this data, and it dies when the function returns. A
    // window that loads the file later must have taken the URLs out of it while handling the drop.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = windowPoint(spot);
    DragOutcome outcome;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns once the window has handled the event, so the answer can be read straight
    // away. Drag and drop events begin as ignored, which means that an accepted one was accepted
    // by a receiver.
    QApplication::sendEvent(F::Window(), &enter);
    outcome.enterAccepted = enter.isAccepted();
    // One pixel to the right is a real movement that still lies over the same spot.
    QDragMoveEvent move(at + QPoint(1, 0), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(F::Window(), &move);
    outcome.moveAccepted = move.isAccepted();
    QDropEvent drop(QPointF(at + QPoint(1, 0)), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(F::Window(), &drop);
    outcome.dropAccepted = drop.isAccepted();
    outcome.action = drop.dropAction();
    return outcome;
}

// Describes each element as text, x and y in the page's order, so a label "7" at (1400, 1000)
// becomes "7 1400 1000". Comparing these lists shows a load or its absence in readable form.
QStringList elementsShown()
{
    QStringList shown;
    for (TcxLabel* element : MainForm->Zalt_QuickRep->Elements())
        shown
            << QStringLiteral("%1 %2 %3").arg(element->text()).arg(element->x()).arg(element->y());
    return shown;
}

} // namespace

// Each test gets a newly opened window holding one deselected element, while the temporary folder
// and the error hook last for the whole run. Files left by an earlier row are therefore still
// there when the next one starts.
class TestLayoutDrop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Error texts that the application hands to its exception hook, in the order they came. A test
    // that expects none checks that the list is empty.
    QStringList m_errors;

    // Puts a fixture into the temporary folder under the given name and returns its path, or an
    // empty string if the copy failed. The old file goes first because QFile::copy does not
    // overwrite, and data rows reuse the same names.
    QString copyFixture(const QString& fixture, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        return QFile::copy(TestFiles::Fixture(fixture), path) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set once, as the test object outlives all the tests and cleanup leaves the hook in
        // place.
        TApplication::ExceptionHook = [this](const QString& message) { m_errors << message; };
    }

    void init()
    {
        F::Open();
        // Cleared after opening, so that messages from the window's start do not count against the
        // test.
        m_errors.clear();
        // Something on the page, so that a load shows and a refusal keeps it.
        F::Create(40, 30);
        // A newly created element is selected; the tests start from a page without a selection.
        MainForm->DeselectElement();
    }

    void cleanup() { F::Close(); }

    void oneLayoutOpensWhereverItIsDropped_data()
    {
        QTest::addColumn<Spot>("spot");
        QTest::addColumn<Qt::DropActions>("actions");
        QTest::addColumn<Qt::DropAction>("taken");
        const auto all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QTest::newRow("page") << Spot::Page << Qt::DropActions(all) << Qt::CopyAction;
        QTest::newRow("a text box")
            << Spot::StartValueBox << Qt::DropActions(all) << Qt::CopyAction;
        QTest::newRow("a panel") << Spot::PrintPanel << Qt::DropActions(all) << Qt::CopyAction;
        QTest::newRow("status bar") << Spot::StatusBar << Qt::DropActions(all) << Qt::CopyAction;
        // Copy is not on offer here and a move must not be taken, which leaves link as the action
        // the window has to choose.
        QTest::newRow("a source that only links")
            << Spot::Page << Qt::DropActions(Qt::LinkAction | Qt::MoveAction) << Qt::LinkAction;
    }

    void oneLayoutOpensWhereverItIsDropped()
    {
        QFETCH(Spot, spot);
        QFETCH(Qt::DropActions, actions);
        QFETCH(Qt::DropAction, taken);
        // The upper-case extension checks that the name is matched without regard to case.
        const QString path
            = copyFixture(QStringLiteral("a3_landscape.zif"), QStringLiteral("L.ZIF"));
        const QString startValue = MainForm->StartVal_Edit->text();

        const DragOutcome outcome = dragAndDrop({ QUrl::fromLocalFile(path) }, spot, actions);
        QVERIFY(outcome.enterAccepted);
        QVERIFY(outcome.moveAccepted);
        QVERIFY(outcome.dropAccepted);
        // Never a move: the source would delete the file.
        QCOMPARE(outcome.action, taken);

        // The load may run after the drop has returned, so the page is polled. The list must match
        // as a whole: the element made in init at (40, 30) has to be gone, not joined by the two
        // from the file.
        QTRY_COMPARE(elementsShown(), QStringList({ "000100 31 22", "7 1400 1000" }));
        QVERIFY(m_errors.isEmpty());
        // The panels follow the page as after Загрузить.
        QCOMPARE(MainForm->PageSize_ComboBox->currentText(), QStringLiteral("А3"));
        // RadioButton2 is the landscape choice.
        QVERIFY(MainForm->RadioButton2->isChecked());
        // Reading the same file directly gives the expected page and elements, including what
        // elementsShown leaves out.
        QVERIFY(MainForm->Zalt_QuickRep->Snapshot() == LoadLayoutFile(path));
        // The text box did not take the file's name as text.
        QCOMPARE(MainForm->StartVal_Edit->text(), startValue);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Zalt Zifferon"));
        QCOMPARE(QFile::exists(path), true);
    }

    // Two spots times eight cases give sixteen rows, such as "a FIFO named .zif on the text box".
    // The text box is tried as well because it could take a dropped file's name as text.
    void othersAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<Spot>("spot");
        for (const Spot spot : { Spot::Page, Spot::StartValueBox }) {
            const char* where = spot == Spot::Page ? "page" : "text box";
            for (const char* what :
                { "two layouts", "a folder named .zif", "a layout named .txt", "a remote layout",
                    "another host's file", "a FIFO named .zif", "a move only", "a dialog open" })
                QTest::addRow("%s on the %s", what, where) << QString::fromLatin1(what) << spot;
        }
    }

    void othersAreRefusedAndChangeNothing()
    {
        QFETCH(QString, what);
        QFETCH(Spot, spot);
        const QString layout
            = copyFixture(QStringLiteral("two_elements.zif"), QStringLiteral("A.zif"));
        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QList<QUrl> urls;
        if (what == QLatin1String("two layouts")) {
            // Both files are good layouts, so their number is the only reason to refuse them.
            urls = { QUrl::fromLocalFile(layout),
                QUrl::fromLocalFile(
                    copyFixture(QStringLiteral("a3_landscape.zif"), QStringLiteral("B.zif"))) };
        } else if (what == QLatin1String("a folder named .zif")) {
            // mkpath also succeeds when the folder is already there, as it is for the second spot.
            QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.zif")));
            urls = { QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("folder.zif"))) };
        } else if (what == QLatin1String("a layout named .txt")) {
            // The content is a good layout; only the extension is wrong.
            urls = { QUrl::fromLocalFile(
                copyFixture(QStringLiteral("two_elements.zif"), QStringLiteral("L.txt"))) };
        } else if (what == QLatin1String("a remote layout")) {
            urls = { QUrl(QStringLiteral("https://example.invalid/L.zif")) };
        } else if (what == QLatin1String("another host's file")) {
            // The same path here holds a layout.
            urls = { QUrl(QStringLiteral("file://print-server") + layout) };
        } else if (what == QLatin1String("a FIFO named .zif")) {
            const QString fifo = m_dir.filePath(QStringLiteral("pipe.zif"));
            // The FIFO stays in the shared folder after the first spot's row, and mkfifo fails on
            // an existing name. Opening a FIFO for reading normally blocks until a writer comes,
            // so a window that tried to read it would hang.
            QVERIFY(
                QFile::exists(fifo) || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            urls = { QUrl::fromLocalFile(fifo) };
        } else {
            urls = { QUrl::fromLocalFile(layout) };
            actions = Qt::MoveAction;
        }
        // Taken after the files are prepared and just before the drag, so that any difference
        // later comes from the drop.
        const PageLayout before = MainForm->Zalt_QuickRep->Snapshot();
        const QStringList shownBefore = elementsShown();
        const QString startValue = MainForm->StartVal_Edit->text();

        DragOutcome outcome;
        if (what == QLatin1String("a dialog open")) {
            // A dialog of the window's waits for its answer meanwhile.
            urls = { QUrl::fromLocalFile(layout) };
            QDialog dialog(MainForm);
            // exec() blocks, so the drag has to run from inside the dialog's event loop. The
            // captured references stay valid because exec() returns only after reject() has ended
            // the dialog.
            QTimer::singleShot(0, &dialog, [&] {
                outcome = dragAndDrop(urls, spot, actions);
                dialog.reject();
            });
            dialog.exec();
        } else {
            outcome = dragAndDrop(urls, spot, actions);
        }
        // The pointer shows the refusal while dragging.
        QVERIFY(!outcome.enterAccepted);
        QVERIFY(!outcome.moveAccepted);
        QVERIFY(!outcome.dropAccepted);
        // A load could be queued by the drop and run later. The wait gives it time to show before
        // the page is compared.
        QTest::qWait(50);
        QCOMPARE(elementsShown(), shownBefore);
        QVERIFY(MainForm->Zalt_QuickRep->Snapshot() == before);
        QCOMPARE(MainForm->StartVal_Edit->text(), startValue);
        QVERIFY(m_errors.isEmpty());
    }

    void nameThatIsNotUtf8Opens()
    {
        // A file manager percent-encodes the name's bytes as they are.
        const QByteArray name = QFile::encodeName(m_dir.path()) + "/bil\xe9ty.zif";
        const QString copy = copyFixture(QStringLiteral("two_elements.zif"), QStringLiteral("copy.zif"));
        // The C call takes the raw bytes, which a QString path might not carry unchanged.
        QVERIFY(::rename(QFile::encodeName(copy).constData(), name.constData()) == 0);
        // Slashes are kept and the odd byte becomes %E9, so the URL ends in "bil%E9ty.zif".
        const QUrl url = QUrl::fromEncoded("file://" + name.toPercentEncoding("/"));
        QVERIFY(dragAndDrop({ url }, Spot::Page).dropAccepted);
        QTRY_COMPARE(elementsShown(), QStringList({ "000100 120 80", "5 500 900" }));
        QVERIFY(m_errors.isEmpty());
    }

    // The drop is accepted although the load will fail, since the fault lies in the file's
    // content. The same file is loaded through the menu first to learn the expected message.
    void badLayoutShowsLoadsBoxAndKeepsThePage()
    {
        const QString path
            = copyFixture(QStringLiteral("broken.zif"), QStringLiteral("broken.zif"));
        // What Загрузить says of that file.
        F::AnswerFileDialog(path);
        F::RunCommand(MainForm->N6);
        QCOMPARE(m_errors.size(), 1);
        // Taking the message out empties the list, so the comparison after the drop sees only what
        // the drop reported.
        const QString loadSays = m_errors.takeFirst();
        const QStringList shownBefore = elementsShown();

        QVERIFY(dragAndDrop({ QUrl::fromLocalFile(path) }, Spot::Page).dropAccepted);
        QTRY_COMPARE(m_errors, QStringList { loadSays });
        QCOMPARE(elementsShown(), shownBefore);
    }

    void droppedFileIsKnownToSave()
    {
        // Saving over a dropped layout that another program changed since
        // asks first, as after Загрузить.
        const QString path
            = copyFixture(QStringLiteral("two_elements.zif"), QStringLiteral("S.zif"));
        QVERIFY(dragAndDrop({ QUrl::fromLocalFile(path) }, Spot::Page).dropAccepted);
        // The page held one element before, so a count of two shows that the load is done.
        // Changing the file earlier could let the window read the new content.
        QTRY_COMPARE(elementsShown().size(), 2);
        const QByteArray changed = TestFiles::FixtureBytes(QStringLiteral("a3_landscape.zif"));
        {
            // The block closes the file, which flushes the new bytes to disk before the save looks
            // at it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(changed), changed.size());
        }
        QStringList questions;
        QTimer answers;
        answers.setInterval(10);
        // The save command blocks in its dialogs, so a timer answers them from inside their event
        // loops. While the file dialog itself is on top the cast gives null and the tick does
        // nothing.
        connect(&answers, &QTimer::timeout, [&questions] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->text().contains(QStringLiteral("изменён другой программой"))) {
                questions << box->text();
                box->button(QMessageBox::No)->click();
            } else {
                box->button(QMessageBox::Yes)->click(); // Qt's "replace it?"
            }
        });
        answers.start();
        F::AnswerFileDialog(path);
        F::RunCommand(MainForm->N5);
        // Exactly one question is expected, and it names the file.
        QCOMPARE(questions,
            QStringList {
                QStringLiteral("Файл %1 изменён другой программой после загрузки. Заменить его?")
                    .arg(path) });
        // The answer was No, so the other program's bytes must still be there.
        QCOMPARE(TestFiles::ReadAll(path), changed);
    }
};

ZIFFERON_GUI_TEST_MAIN(TestLayoutDrop)
#include "test_layout_drop.moc"
