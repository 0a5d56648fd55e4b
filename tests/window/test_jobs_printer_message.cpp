// Задания while a job prints on a printer that has gone away: the row says
// what the scheduler says of it beside «печатается», and follows it.

#include "scheduler/JobFollower.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PrintingWindowTest.h"
#include "window/dialogs/TJobsCommand.h"
#include "window/dialogs/TJobs_Form.h"

#include <QTreeWidget>

namespace {

using F = MainWindowFixture;

const QString kQueue = QStringLiteral("Script");

} // namespace

// Holds the queue so that its job stays unfinished, changes the printer's message meanwhile and
// expects the same row to follow each change.
class TestJobsPrinterMessage : public PrintingWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString()));
        // Added before init() opens the window, so that the test can find the queue in ComboBox1.
        QVERIFY2(m_cups->AddScriptedPrinter(kQueue), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        openWindow(0);
        MainForm->JobsCommand->Follower->SetPeriod(50);
    }

    void cleanup()
    {
        // Repeated here for a test that failed before its own release; otherwise the queue would
        // stay held.
        QVERIFY(m_cups->HoldJobs(kQueue, false));
        closeWindow();
    }

    void processingRowShowsThePrintersMessage()
    {
        const QByteArray gone = "The printer may not exist or is unavailable at this time.";
        const QByteArray retry = "Printer not responding, retrying.";
        // The hold and the first message are set before anything is sent, or the job could finish
        // before its row is read.
        QVERIFY(m_cups->HoldJobs(kQueue, true));
        QVERIFY(m_cups->SetPrinterMessage(kQueue, gone));
        QVERIFY(F::Create(120, 80));
        F::TypeInto(MainForm->PageCount_sSpinEdit, QStringLiteral("3"));
        F::LeaveBox();
        F::Pick(MainForm->ComboBox1, MainForm->ComboBox1->findText(kQueue));
        MainForm->StartPause_Button->click();
        // The run ends once its sheets are handed over, even though the held job has not printed.
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive(), 60000);

        MainForm->JobsCommand->Jobs_Action->trigger();
        TJobs_Form* form = MainForm->JobsCommand->Form();
        QVERIFY(form && form->isVisible());
        // Three sheets fit into one job, which takes up to ten.
        QCOMPARE(form->Jobs_List->topLevelItemCount(), 1);
        // This pointer is used until the end, so the list has to update the item in place.
        const QTreeWidgetItem* row = form->Jobs_List->topLevelItem(0);
        QTRY_COMPARE_WITH_TIMEOUT(
            row->text(6), QStringLiteral("печатается: ") + QString::fromUtf8(gone), 30000);
        QVERIFY(m_cups->SetPrinterMessage(kQueue, retry));
        QTRY_COMPARE_WITH_TIMEOUT(
            row->text(6), QStringLiteral("печатается: ") + QString::fromUtf8(retry), 30000);
        QVERIFY(m_cups->SetPrinterMessage(kQueue, {}));
        QVERIFY(m_cups->HoldJobs(kQueue, false));
        // Once the job is done, the cell holds the final state alone, with no printer message
        // after it.
        QTRY_COMPARE_WITH_TIMEOUT(row->text(6), QStringLiteral("напечатано"), 30000);
        QCOMPARE(m_boxes, QStringList());
    }
};

ZIFFERON_GUI_TEST_MAIN(TestJobsPrinterMessage)
#include "test_jobs_printer_message.moc"
