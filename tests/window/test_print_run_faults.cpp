#include "tests/support/MainWindowFixture.h"
#include "tests/support/PrintingWindowTest.h"

#include <memory>

// The window's print run when the scheduler refuses, or the queue cannot
// take the paper, or the scheduler stops answering.
class TestPrintRunFaults : public PrintingWindowTest
{
    Q_OBJECT

    static QPushButton* button() { return MainForm->StartPause_Button; }

    static void addElement()
    {
        QVERIFY(MainWindowFixture::Create(120, 80));
        MainWindowFixture::TypeInto(MainForm->StartVal_Edit, QStringLiteral("000001"));
    }

    static void setPages(int pages)
    {
        MainWindowFixture::TypeInto(MainForm->PageCount_sSpinEdit, QString::number(pages));
        MainWindowFixture::LeaveBox();
    }

    static void waitForIdle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive() && button()->isEnabled(), 60000);
        QCOMPARE(button()->text(), QStringLiteral("Старт"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString()));
        QVERIFY2(m_cups->AddPostScriptPrinter(QStringLiteral("PS")), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init() { openWindow(); }

    void cleanup()
    {
        m_cups->ThawScheduler();
        closeWindow();
    }

    // The status bar keeps what it had: the refused job's percentage never
    // shows.
    void refusedJobShowsNoPercentage()
    {
        addElement();
        setPages(25);
        MainForm->StatusBar->SetPanelText(1, QStringLiteral("-"));
        QVERIFY(m_cups->RejectJobs(QStringLiteral("Zifferon_B")));
        MainWindowFixture::ClickWidget(button());
        waitForIdle();
        QVERIFY(m_cups->AcceptJobs(QStringLiteral("Zifferon_B")));
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes.first().contains(QStringLiteral("Нумерация с 1 по 10")), qPrintable(m_boxes.first()));
        QCOMPARE(MainForm->StatusBar->PanelText(1), QStringLiteral("-"));
    }

    // The error box names printer and paper before any job is sent.
    void paperThePrinterCannotTake()
    {
        addElement();
        setPages(3);
        MainWindowFixture::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("150"));
        MainWindowFixture::TypeInto(MainForm->PageHeight_sDecimalSpinEdit, QStringLiteral("200"));
        MainWindowFixture::LeaveBox();
        QCOMPARE(MainForm->ComboBox1->itemText(0), QStringLiteral("PS"));
        MainWindowFixture::Pick(MainForm->ComboBox1, 0);
        const qsizetype before = m_cups->Jobs().size();
        MainWindowFixture::ClickWidget(button());
        waitForIdle();
        QCOMPARE(m_boxes, QStringList { QStringLiteral("Printer PS cannot print on 150 × 200 mm paper.") });
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    // Stop and Exit answer at once while the run waits on a scheduler that
    // does not answer.
    void stopAndExitDoNotWaitForAFrozenScheduler()
    {
        addElement();
        setPages(25);
        m_cups->FreezeScheduler();
        MainWindowFixture::ClickWidget(button());
        QCOMPARE(button()->text(), QStringLiteral("Стоп"));
        QTest::qWait(300); // the run is asking the scheduler now
        MainWindowFixture::ClickWidget(button());
        QCOMPARE(button()->text(), QStringLiteral("Стоп"));
        QVERIFY(!button()->isEnabled());
        QVERIFY(MainForm->PrintRunActive());
        MainForm->AbandonPrintRun(); // what Exit does before quitting
        QVERIFY(!MainForm->PrintRunActive());
        m_cups->ThawScheduler();
        QCOMPARE(m_cups->Jobs().size(), 0);
    }
};

ZIFFERON_GUI_TEST_MAIN(TestPrintRunFaults)
#include "test_print_run_faults.moc"
