/*
 * Exports layouts through the window's command and compares the result, byte for byte, with what
 * BatchTool writes in this same process. The writing goes on after the command returns, so tests
 * create a spy on Finished before they start an export and then wait on it. Error texts are
 * collected in m_boxes through TApplication::ExceptionHook, where a test can count and read them.
 * The failure tests call Export() directly with a path, while the others go through the menu and
 * its dialog.
 */
#include "tests/support/MainWindowFixture.h"

#include "window/dialogs/TPdfExportCommand.h"
#include "window/controls/TLayoutFileDialog.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"
#include "batch/BatchTool.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using F = MainWindowFixture;

namespace {

void Load(const QString& path)
{
    // The answer is arranged before the command runs, because the command is what opens the
    // dialog.
    F::AnswerFileDialog(path);
    F::RunCommand(MainForm->N6);
}

void SetRun(int pages, bool reverse)
{
    F::TypeInto(MainForm->PageCount_sSpinEdit, QString::number(pages));
    F::LeaveBox();
    MainForm->ReverseMode_CheckBox->setChecked(reverse);
}

// Gives the bytes of the written file, or the exit code and error text if the tool failed. That
// text can't equal a PDF, so the comparison fails and its message shows the reason.
QByteArray BatchExport(const QString& layout, int pages, bool reverse, const QString& output)
{
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    QStringList args { "export", layout, "--pages", QString::number(pages), "--output", output };
    if (reverse)
        args << "--reverse";
    const int code = BatchTool(out, err).Run(args);
    if (code != 0)
        return "exit " + QByteArray::number(code) + ": " + err.data();
    return TestFiles::ReadAll(output);
}

TPdfExportCommand* Command()
{
    // Looked up on each call, since init() opens a new window for every test and a kept pointer
    // would belong to a closed one.
    return MainForm->PdfExportCommand;
}

} // namespace

// "Экспорт в PDF ..." of the window: the batch tool's file, written beside the
// target on a worker, and nothing left behind when it fails.
class TestPdfExport : public QObject
{
    Q_OBJECT

    QStringList m_boxes;

    // Exports from the menu to name and waits for the end of the writing.
    bool exportFromMenu(const QString& name)
    {
        QSignalSpy finished(Command(), &TPdfExportCommand::Finished);
        F::AnswerFileDialog(name);
        F::RunCommand(Command()->Export_Action);
        if (!Command()->Running())
            return false;
        // wait() counts only signals that arrive after it is called, so one already caught must be
        // looked for first.
        if (finished.isEmpty() && !finished.wait(60000))
            return false;
        return finished.first().first().toBool();
    }

private slots:
    void init()
    {
        m_boxes.clear();
        // Installed before the window opens, so that boxes raised while opening are caught too.
        // The lambda holds this object, and cleanup() removes it once the window is closed.
        TApplication::ExceptionHook = [this](const QString& text) { m_boxes << text; };
        F::Open();
        m_boxes.clear(); // no scheduler: the printer list's box
    }

    void cleanup()
    {
        // A test that fails early may leave an export running; the window is closed only after the
        // writing has ended.
        if (MainForm)
            QTRY_VERIFY_WITH_TIMEOUT(!Command()->Running(), 60000);
        F::Close();
        TApplication::ExceptionHook = nullptr;
    }

    void dialogAsksForAPdfFile()
    {
        TLayoutFileDialog* dialog = Command()->SaveDialog;
        QCOMPARE(Command()->Export_Action->text(), QStringLiteral("Экспорт в PDF ..."));
        QVERIFY(MainForm->Print_Menu->actions().contains(Command()->Export_Action));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Экспорт в PDF"));
        QCOMPARE(dialog->nameFilters(), QStringList { "*.pdf" });
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("pdf"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The dialog itself asks before replacing a file, and overwriteIsConfirmed() depends on
        // that question.
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    }

    void sameBytesAsTheBatchTool_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("reverse");
        QTest::newRow("A4") << "example_a4.zif" << 25 << false;
        QTest::newRow("A4 reversed") << "example_a4.zif" << 25 << true;
        QTest::newRow("A3 landscape") << "a3_landscape.zif" << 3 << false;
        QTest::newRow("custom size") << "custom_150x200.zif" << 12 << true;
        QTest::newRow("paper the list lacks") << "letter.zif" << 2 << false;
        QTest::newRow("long run") << "two_elements.zif" << 10000 << false;
    }

    void sameBytesAsTheBatchTool()
    {
        QFETCH(QString, fixture);
        QFETCH(int, pages);
        QFETCH(bool, reverse);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString layout = TestFiles::Fixture(fixture);
        Load(layout);
        SetRun(pages, reverse);

        QSignalSpy progress(Command(), &TPdfExportCommand::Progress);
        // Typed without the extension; the dialog appends it.
        QVERIFY(exportFromMenu(dir.filePath(QStringLiteral("window"))));
        QCOMPARE(m_boxes, QStringList());
        const QByteArray window = TestFiles::ReadAll(dir.filePath(QStringLiteral("window.pdf")));
        // The tool reads the same layout with the same page count and order. Equal bytes also mean
        // that nothing in the file may vary between two runs, such as a time of writing.
        const QByteArray batch
            = BatchExport(layout, pages, reverse, dir.filePath(QStringLiteral("batch.pdf")));
        // Two empty results would compare equal, so the window's file is first shown to be a PDF.
        QVERIFY(window.startsWith("%PDF"));
        QVERIFY2(window == batch, batch.left(200).constData());
        QCOMPARE(PrivateCups::PdfPageCount(dir.filePath(QStringLiteral("window.pdf"))), pages);

        // The status bar followed the sheets up to the end.
        QVERIFY(!progress.isEmpty());
        // Starting at -1 lets a first value of 0 pass. Values must rise strictly and end at 100,
        // so even 10000 pages give at most 101 signals.
        int last = -1;
        for (const QList<QVariant>& call : progress) {
            QVERIFY(call.first().toInt() > last);
            last = call.first().toInt();
        }
        QCOMPARE(last, 100);
        QCOMPARE(MainForm->StatusBar->PanelText(1), QStringLiteral("Экспорт в PDF 100%"));
        QVERIFY(Command()->Export_Action->isEnabled());
        // Hidden files are listed as well, so a leftover temporary file with a leading dot would
        // show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList { "batch.pdf", "window.pdf" }));
    }

    void overwriteIsConfirmed_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced") << true;
    }

    void overwriteIsConfirmed()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("run.pdf"));
        {
            // The inner scope closes the file, so its contents are on disk before the export looks
            // at the target.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        Load(TestFiles::Fixture(QStringLiteral("example_a4.zif")));
        bool asked = false;
        // Set up ahead of the command, as the question appears while the file dialog is still open
        // inside RunCommand().
        F::AnswerDialog<QMessageBox>([&asked, replace](QMessageBox* box) {
            asked = true;
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            // Refused: the file dialog stays open for another name.
            if (!replace) {
                F::AnswerDialog<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
            }
        });
        QSignalSpy finished(Command(), &TPdfExportCommand::Finished);
        F::AnswerFileDialog(target);
        F::RunCommand(Command()->Export_Action);
        QVERIFY(asked);
        // After a refusal no export starts, so there is no signal to wait for.
        if (replace)
            QVERIFY(finished.size() == 1 || finished.wait(60000));
        // One comparison serves both rows: a replaced file begins with %PDF, a kept one still
        // begins with "old contents".
        QCOMPARE(TestFiles::ReadAll(target).startsWith("%PDF"), replace);
        QCOMPARE(m_boxes, QStringList());
    }

    // A failure shows the error box, and whatever was at the target stays as
    // it was, with no temporary file beside it.
    void failureLeavesTheTargetAlone_data()
    {
        QTest::addColumn<QString>("value"); // of the page's one element
        QTest::addColumn<QString>("folder"); // relative to the test's folder
        QTest::addColumn<qint64>("fileSizeLimit"); // 0: none
        QTest::addColumn<QString>("box");
        // The box column is matched as a prefix, so a row needs only the fixed start of a message.
        QTest::newRow("composition") << "abc" << "" << qint64(0)
                                     << "'abc' is not a valid integer value.";
        QTest::newRow("missing folder") << "1" << "missing" << qint64(0) << "Cannot create file";
        QTest::newRow("disk full") << "1" << "" << qint64(64 * 1024) << "Cannot create file";
    }

    void failureLeavesTheTargetAlone()
    {
        QFETCH(QString, value);
        QFETCH(QString, folder);
        QFETCH(qint64, fileSizeLimit);
        QFETCH(QString, box);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("run.pdf"));
        {
            QFile old(existing);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        QVERIFY(F::Create(40, 40));
        F::TypeInto(MainForm->StartVal_Edit, value);
        // So many pages make the file outgrow the 65536 bytes of the "disk full" row, so the
        // failure comes once writing is under way.
        SetRun(20000, false);

        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the signal setting hold for the whole process. The guard is in place
        // before either changes, so a check that returns early can't leave later tests unable to
        // write.
        const auto restore = qScopeGuard([saved] {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, SIG_DFL);
        });
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
        // export can report.
        if (fileSizeLimit > 0) {
            // A write past the limit fails as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = saved;
            // Only the soft limit is lowered. The hard one stays, so an ordinary user's process
            // may raise the soft limit again afterwards.
            limit.rlim_cur = rlim_t(fileSizeLimit);
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        }
        const QString target = folder.isEmpty() ? existing : dir.filePath(folder + "/run.pdf");
        QSignalSpy finished(Command(), &TPdfExportCommand::Finished);
        // A false return means there is nothing to wait for. Otherwise Finished may have arrived
        // already, hence the size check before the wait.
        if (Command()->Export(target))
            QVERIFY(finished.size() == 1 || finished.wait(60000));

        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes.first().startsWith(box), qPrintable(m_boxes.first()));
        // In the "missing folder" row the target is another path, and this file must still be
        // untouched.
        QCOMPARE(TestFiles::ReadAll(existing), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "run.pdf" });
        QVERIFY(Command()->Export_Action->isEnabled());
        // After a failure the panel is emptied, whereas a successful export leaves its 100%
        // showing.
        QCOMPARE(MainForm->StatusBar->PanelText(1), QString());
    }
};

ZIFFERON_GUI_TEST_MAIN(TestPdfExport)
#include "test_pdf_export.moc"
