/*
 * Drives the main window's print run through its own button and checks what reaches a private
 * print scheduler: job names, printers, copies and the number on each sheet. A test puts an
 * element on the page, sets the counts, then usually calls startAndFinish, which hooks the worker
 * during the click, records the status text at each report and returns the jobs the run added. The
 * scheduler is started once and shared by all tests, while the window is opened anew for each test
 * or data row. A test that changes the scheduler's printers therefore has to put them back. The
 * exit tests come last because they run and end the application's event loop.
 */
#include "tests/support/MainWindowFixture.h"
#include "report/TPrintEngine.h"
#include "tests/support/PrintingWindowTest.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The caption is Start while idle and Stop during a run. After Stop is pressed the caption stays
// and the button is disabled, so tests check both text and enabled state.
const QString kStart = QStringLiteral("Старт");
const QString kStop = QStringLiteral("Стоп");

// Pads with zeros to six digits, so 7 gives "000007" and 25 gives "000025", the form in which
// sheets are expected to carry their numbers.
QString pageValue(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

QString progressText(int percent)
{
    // Only %1 is a placeholder; the percent sign after it is kept, so 33 ends the text with "33%".
    return QStringLiteral("Отправлено на печать %1%").arg(percent);
}

// The click that starts a run delivers events before it returns, and a short
// run may have reported, or even ended, by then. The worker is caught
// instead by the first event that reaches it, which comes before any report.
class EngineCatcher : public QObject
{
public:
    explicit EngineCatcher(std::function<void(TPrintEngine*)> caught)
        : m_caught(std::move(caught))
    {
        // A filter on the application object sees an event before the object it is meant for, so
        // the worker can be caught without knowing its address beforehand.
        qApp->installEventFilter(this);
    }
    ~EngineCatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent*) override
    {
        // Takes the first worker and ignores its later events. QPointer becomes null when that
        // worker is destroyed, so a later worker would be caught too.
        if (auto* engine = qobject_cast<TPrintEngine*>(watched); engine && !m_engine) {
            // Set before the callback runs, so an event delivered from inside the callback cannot
            // connect the same worker twice.
            m_engine = engine;
            m_caught(engine);
        }
        // False passes the event on; the worker must still receive it to do its work.
        return false;
    }

private:
    std::function<void(TPrintEngine*)> m_caught;
    QPointer<TPrintEngine> m_engine;
};

} // namespace

// Print runs started and stopped with the window's own button, printed
// through a scheduler of the test's own.
class TestPrintRun : public PrintingWindowTest
{
    Q_OBJECT

    struct Run
    {
        QStringList progress; // panel 1 each time the worker reported
        // Jobs the scheduler gained during this run, in its own order.
        QList<PrivateCups::Job> jobs;
    };

    // Looked up at each call, since noDefaultPrinter closes and reopens the window in the middle
    // of a test.
    static QPushButton* button() { return MainForm->StartPause_Button; }

    // The typed text has to land in the element just created, which the caption check confirms. A
    // failed check returns from this helper only, not from the test that called it.
    static void addElement(const QString& text)
    {
        TcxLabel* element = MainWindowFixture::Create(120, 80);
        QVERIFY(element);
        MainWindowFixture::TypeInto(MainForm->StartVal_Edit, text);
        QCOMPARE(element->Caption(), text);
    }

    static void setCounts(int pages, int copies = 1)
    {
        MainWindowFixture::TypeInto(MainForm->PageCount_sSpinEdit, QString::number(pages));
        MainWindowFixture::TypeInto(MainForm->CopyCount_sSpinEdit, QString::number(copies));
        MainWindowFixture::LeaveBox();
    }

    // Presses Start and follows the run to its end, the last job rendered.
    // onProgress runs while the worker waits for the progress call.
    Run startAndFinish(const std::function<void(int call)>& onProgress = {})
    {
        Run run;
        // The scheduler still lists jobs of earlier tests, so the count before the click marks
        // where this run's jobs begin.
        const qsizetype before = m_cups->Jobs().size();
        // Must exist before the click. The connected lambda writes to run by reference, so run has
        // to outlive the worker's reports; the wait below sees to that.
        const EngineCatcher catcher([&](TPrintEngine* engine) {
            // Connected after the window's own handler, so panel 1 is written.
            connect(engine, &TPrintEngine::ShowPrintProgress, this, [&run, onProgress] {
                // The text is added before onProgress is called, so the size serves as a call
                // number that starts at 1.
                run.progress << MainForm->StatusBar->PanelText(1);
                if (onProgress)
                    onProgress(int(run.progress.size()));
            });
        });
        MainWindowFixture::ClickWidget(button());
        // On failure the QTRY macro executes a plain return, which does not compile in a function
        // returning Run; the lambda gives it a void function to leave.
        [] {
            QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive() && button()->isEnabled(), 60000);
        }();
        run.jobs = m_cups->Jobs().mid(before);
        return run;
    }

    // Every sheet of every job carries its page's number, in job order.
    static void checkSheets(const QList<PrivateCups::Job>& jobs, const QList<int>& pages)
    {
        // Counts the sheets of the jobs already checked. After a first job of 10 sheets, page 1 of
        // the second job reads pages at index 10 + 1 - 1 = 10, the eleventh number.
        int row = 0;
        for (const PrivateCups::Job& job : jobs) {
            const auto words = PrivateCups::PdfWords(job.DocumentPath);
            // One word per page is expected, so callers place a single element whose text has no
            // spaces.
            QCOMPARE(words.size(), PrivateCups::PdfPageCount(job.DocumentPath));
            // Reading past the end of pages yields 0 instead of crashing, so a surplus sheet fails
            // the comparison with "000000".
            for (const auto& word : words)
                QCOMPARE(word.Text, pageValue(pages.value(row + word.Page - 1)));
            row += int(words.size());
        }
        // Catches sheets that are missing altogether, including an empty job list, for which the
        // loop above checks nothing.
        QCOMPARE(row, pages.size());
    }

    // The full idle state: Start caption, enabled button and no worker. An enabled button alone is
    // not enough, as it is also enabled while a run can be stopped.
    static void checkIdle()
    {
        QCOMPARE(button()->text(), kStart);
        QVERIFY(button()->isEnabled());
        QVERIFY(!MainForm->PrintEngine);
    }

private slots:
    void initTestCase()
    {
        // Printers, jobs and the default set up here last through all tests of the class.
        QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    // Runs before each data row as well, so check boxes, counts and elements start fresh every
    // time.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void showListsPrintersWithTheDefaultChosen()
    {
        QCOMPARE(m_boxes, QStringList());
        QStringList names;
        for (int i = 0; i < MainForm->ComboBox1->count(); ++i)
            names << MainForm->ComboBox1->itemText(i);
        QCOMPARE(names, (QStringList { "Zifferon_A", "Zifferon_B", "Zifferon_C" }));
        QCOMPARE(MainForm->ComboBox1->currentIndex(), 1);
        // The box shows the default printer at index 1, yet the stored index stays -1 until a
        // printer is picked.
        QCOMPARE(MainForm->Zalt_QuickRep->PrinterSettings.PrinterListIndex, -1);
        QCOMPARE(
            MainForm->PageQuickRep.ReportPrinter()->PrinterName(), QStringLiteral("Zifferon_B"));
    }

    // Expected titles and percentages follow from jobs of ten pages: 25 pages make jobs of 10, 10
    // and 5, unless the single job box is checked.
    void runsOfTheWindow_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pick"); // -1: the box left as shown
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("progress");

        const QString def = QStringLiteral("Zifferon_B");
        const QStringList three { "Нумерация с 1 по 10", "Нумерация с 11 по 20",
            "Нумерация с 21 по 25" };
        // Share of jobs sent, rounded down: 1 of 3 gives 33, 2 of 3 gives 66, 3 of 3 gives 100.
        const QStringList p3 { progressText(33), progressText(66), progressText(100) };
        QTest::newRow("25 in tens") << 25 << false << false << 1 << -1 << def << three << p3;
        QTest::newRow("25 as one job")
            << 25 << true << false << 1 << -1 << def << QStringList { "Нумерация с 1 по 25" }
            << QStringList { progressText(100) };
        // Reversing changes the sheets but not the titles: the job named for 1 to 10 carries the
        // numbers 25 down to 16.
        QTest::newRow("25 reversed") << 25 << false << true << 1 << -1 << def << three << p3;
        // Copies are an attribute of the job, so titles, percentages and the 25 expected sheets
        // stay the same.
        QTest::newRow("3 copies") << 25 << false << false << 3 << -1 << def << three << p3;
        QTest::newRow("third printer picked")
            << 25 << false << false << 1 << 2 << QStringLiteral("Zifferon_C") << three << p3;
        // Eleven pages leave a last job of one page, titled from 11 to 11, and two jobs report 50
        // and 100.
        QTest::newRow("first printer picked")
            << 11 << false << false << 1 << 0 << QStringLiteral("Zifferon_A")
            << QStringList { "Нумерация с 1 по 10", "Нумерация с 11 по 11" }
            << QStringList { progressText(50), progressText(100) };
    }

    void runsOfTheWindow()
    {
        QFETCH(int, pages);
        QFETCH(bool, single);
        QFETCH(bool, reverse);
        QFETCH(int, copies);
        QFETCH(int, pick);
        QFETCH(QString, printer);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, progress);

        addElement(pageValue(1));
        setCounts(pages, copies);
        MainForm->SingleTaskPrinting_CheckBox->setChecked(single);
        MainForm->ReverseMode_CheckBox->setChecked(reverse);
        if (pick >= 0) {
            MainWindowFixture::Pick(MainForm->ComboBox1, pick);
            QCOMPARE(MainForm->Zalt_QuickRep->PrinterSettings.PrinterListIndex, pick);
            QCOMPARE(MainForm->PageQuickRep.ReportPrinter()->PrinterName(), printer);
        }

        // Checked at every report, the last one included: the run can still be stopped after 100%
        // has been shown.
        const Run run = startAndFinish([](int) {
            QCOMPARE(button()->text(), kStop);
            QVERIFY(button()->isEnabled());
        });

        QCOMPARE(m_boxes, QStringList());
        checkIdle();
        QCOMPARE(run.progress, progress);
        QCOMPARE(MainForm->StatusBar->PanelText(1), progress.last());
        QStringList names;
        for (const auto& job : run.jobs) {
            names << job.Name;
            QCOMPARE(job.Printer, printer);
            QCOMPARE(job.Copies, copies);
        }
        QCOMPARE(names, titles);
        QList<int> numbers;
        // For 25 reversed pages, i = 1 gives 25 + 1 - 1 = 25 and i = 25 gives 1.
        for (int i = 1; i <= pages; ++i)
            numbers << (reverse ? pages + 1 - i : i);
        checkSheets(run.jobs, numbers);
    }

    void stopDuringTheFirstWait()
    {
        addElement(pageValue(1));
        setCounts(25);
        // Long enough for the Stop click, made within the first report, to take effect before a
        // second job is sent.
        MainForm->PrintFirstWaitMs = 200;
        const Run run = startAndFinish([](int call) {
            if (call != 1)
                return;
            // The run has not ended yet when this click returns, so the caption is still Stop, but
            // the button is disabled against a second press.
            MainWindowFixture::ClickWidget(button());
            QCOMPARE(button()->text(), kStop);
            QVERIFY(!button()->isEnabled());
        });
        checkIdle();
        QCOMPARE(m_boxes, QStringList());
        QCOMPARE(run.progress, QStringList { progressText(33) });
        QCOMPARE(run.jobs.size(), 1);
        // The job handed over before Stop prints to its end.
        QCOMPARE(run.jobs.first().Name, QStringLiteral("Нумерация с 1 по 10"));
        checkSheets(run.jobs, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    }

    void startRefusedWhileTheLastJobRenders()
    {
        addElement(pageValue(1));
        // Many sheets in a single job make it likely that rendering outlasts the worker, which the
        // test needs; otherwise it is skipped below.
        setCounts(600);
        MainForm->SingleTaskPrinting_CheckBox->setChecked(true);
        MainForm->PrintFirstWaitMs = 0;
        const EngineCatcher catcher([this](TPrintEngine* engine) {
            connect(engine, &TPrintEngine::ShowPrintProgress, this, [] {
                MainWindowFixture::ClickWidget(button()); // Stop
            });
        });
        MainWindowFixture::ClickWidget(button());
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintEngine, 30000);
        // Still rendering now means it was when the worker ended.
        if (!Preview_Form->Report.IsRendering())
            QSKIP("the job was rendered before the worker ended");

        // The worker is gone, its job is not: Start stays refused.
        QCOMPARE(button()->text(), kStart);
        QVERIFY(!button()->isEnabled());
        QVERIFY(MainForm->PrintRunActive());
        MainForm->StartPause_ButtonClick(); // even when reached by code
        QVERIFY(!MainForm->PrintEngine);
        // The job still being rendered reads this table, so the refused start must leave its 600
        // records in place.
        QCOMPARE(MainForm->Data_ClientDataSet.RecordCount(), 600);

        // The end of rendering, not the end of the worker, makes Start available again.
        QTRY_VERIFY_WITH_TIMEOUT(button()->isEnabled(), 60000);
        QVERIFY(!Preview_Form->Report.IsRendering());
        checkIdle();
    }

    void startFails_data()
    {
        QTest::addColumn<QString>("value"); // empty: no element on the page
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("box");
        QTest::newRow("value not a number") << QStringLiteral(
            "abc") << 2 << false << QStringLiteral("'abc' is not a valid integer value.");
        // Without an element the single job fails with a message, while noElementInJobsOfTen shows
        // that jobs of ten end quietly.
        QTest::newRow("no element in one job")
            << QString() << 1 << true
            << QStringLiteral(
                   "Data_ClientDataSet: Cannot perform this operation on a closed dataset.");
    }

    void startFails()
    {
        QFETCH(QString, value);
        QFETCH(int, pages);
        QFETCH(bool, single);
        QFETCH(QString, box);
        if (!value.isEmpty())
            addElement(value);
        setCounts(pages);
        MainForm->SingleTaskPrinting_CheckBox->setChecked(single);
        const qsizetype before = m_cups->Jobs().size();

        // The run fails within the click itself, so the checks below follow without waiting.
        MainWindowFixture::ClickWidget(button());

        QCOMPARE(m_boxes, QStringList { box });
        checkIdle();
        QVERIFY(!MainForm->PrintRunActive());
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    void noElementInJobsOfTen()
    {
        setCounts(25);
        const Run run = startAndFinish();
        QCOMPARE(m_boxes, QStringList());
        checkIdle();
        // A single report of 100 although nothing was sent, so the percentage alone does not prove
        // that a job exists.
        QCOMPARE(run.progress, QStringList { progressText(100) });
        QCOMPARE(run.jobs.size(), 0);
    }

    void runEndsWithTheReasonAJobFailed_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<QStringList>("boxes"); // of the pick and of the run
        // Two boxes with the same text: one appears at the pick, the other when the run tries the
        // missing printer.
        QTest::newRow("printer removed after the list was filled")
            << 2 << QStringList { "Printer index out of range.", "Printer index out of range." };
        QTest::newRow("printer refuses jobs") << 0 << QStringList { "Нумерация с 1 по 10" };
    }

    void runEndsWithTheReasonAJobFailed()
    {
        QFETCH(int, pick);
        QFETCH(QStringList, boxes);
        // Read while the box still lists the printer; the same name is needed to restore it
        // afterwards.
        const QString name = MainForm->ComboBox1->itemText(pick);
        if (pick == 2)
            QVERIFY(m_cups->RemovePrinter(name));
        else
            QVERIFY(m_cups->RejectJobs(name));
        addElement(pageValue(1));
        setCounts(25);
        MainWindowFixture::Pick(MainForm->ComboBox1, pick);
        QCOMPARE(MainForm->Zalt_QuickRep->PrinterSettings.PrinterListIndex, pick);

        const Run run = startAndFinish();
        // Restored before the checks, because a failed check leaves the test at once and later
        // tests would find the scheduler altered.
        const bool restored = pick == 2 ? m_cups->AddPrinter(name) : m_cups->AcceptJobs(name);
        QVERIFY(restored);

        checkIdle();
        QCOMPARE(run.jobs.size(), 0);
        QCOMPARE(m_boxes.size(), boxes.size());
        if (pick == 2) {
            QCOMPARE(m_boxes, boxes);
        } else {
            // The scheduler's own words, with the job it refused.
            QVERIFY2(m_boxes.first().contains(boxes.first()), qPrintable(m_boxes.first()));
        }
    }

    void pickDuringARunWaitsForTheNextRun()
    {
        addElement(pageValue(1));
        setCounts(25);
        // Kept as a shared pointer so that the later comparison is about the same printer object,
        // not merely an equal name.
        const auto boundBefore = MainForm->PageQuickRep.ReportPrinter();
        std::shared_ptr<TQRPrinter> boundDuringRun;
        const Run first = startAndFinish([&boundDuringRun](int call) {
            if (call != 1)
                return;
            MainWindowFixture::Pick(MainForm->ComboBox1, 2);
            boundDuringRun = MainForm->PageQuickRep.ReportPrinter();
        });
        // The pick is stored at once, but the three jobs of the current run still go to the
        // printer they started with.
        QCOMPARE(MainForm->Zalt_QuickRep->PrinterSettings.PrinterListIndex, 2);
        // The page was not rendered while the run read its table.
        QCOMPARE(boundDuringRun, boundBefore);
        QCOMPARE(first.jobs.size(), 3);
        for (const auto& job : first.jobs)
            QCOMPARE(job.Printer, QStringLiteral("Zifferon_B"));
        checkSheets(first.jobs, [] {
            QList<int> pages;
            for (int i = 1; i <= 25; ++i)
                pages << i;
            return pages;
        }());

        // One page is enough to show that the next run uses the picked printer.
        setCounts(1);
        const Run next = startAndFinish();
        QCOMPARE(next.jobs.size(), 1);
        QCOMPARE(next.jobs.first().Printer, QStringLiteral("Zifferon_C"));
        QCOMPARE(m_boxes, QStringList());
    }

    void noDefaultPrinter()
    {
        // The window opened by init had already found a default printer, so it has to be opened
        // again once there is none.
        MainWindowFixture::Close();
        QVERIFY(m_cups->ClearDefaultPrinter());
        m_boxes.clear();
        MainWindowFixture::Open();
        // The window was reopened here, so its short waits are set here too.
        MainForm->PrintFirstWaitMs = 30;
        MainForm->PrintCheckMs = 10;

        QCOMPARE(m_boxes, QStringList { "There is no default printer currently selected." });
        QCOMPARE(MainForm->ComboBox1->count(), 0);
        QCOMPARE(MainForm->ComboBox1->currentIndex(), -1);

        // The window works on; a run has nowhere to print and says so.
        m_boxes.clear();
        addElement(pageValue(1));
        const Run run = startAndFinish();
        // Put back before the checks, since the scheduler is shared with the tests that follow.
        QVERIFY(m_cups->SetDefaultPrinter(QStringLiteral("Zifferon_B")));
        checkIdle();
        QCOMPARE(run.jobs.size(), 0);
        QCOMPARE(m_boxes, QStringList { "There is no default printer currently selected." });
    }

    // Last: these run the application's own loop and end it.
    void exitDuringARunEndsAtOnce_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Exit command") << false;
        QTest::newRow("window closed") << true;
    }

    void exitDuringARunEndsAtOnce()
    {
        QFETCH(bool, closeWindow);
        addElement(pageValue(1));
        setCounts(2000);
        MainForm->SingleTaskPrinting_CheckBox->setChecked(true);
        // The program's own waits: only abandoning the run ends it soon.
        MainForm->PrintFirstWaitMs = 10000;
        MainForm->PrintCheckMs = 100;
        MainWindowFixture::ClickWidget(button());
        // Held weakly, so the test can tell after the loop ends that the worker was destroyed.
        QPointer<TPrintEngine> engine = MainForm->PrintEngine;
        QVERIFY(engine);
        connect(engine, &TPrintEngine::ShowPrintProgress, this, [closeWindow] {
            // Leave the progress call first, as a user would.
            QTimer::singleShot(0, [closeWindow] {
                if (closeWindow)
                    MainForm->close();
                else
                    MainForm->N8->trigger();
            });
        });

        // Returns only when the exit or the closed window ends the loop. By then the worker must
        // be gone and rendering stopped, without any message box.
        QCOMPARE(QApplication::exec(), 0);

        QVERIFY(engine.isNull());
        QVERIFY(!MainForm->PrintEngine);
        QVERIFY(!Preview_Form->Report.IsRendering());
        QCOMPARE(m_boxes, QStringList());
    }
};

ZIFFERON_GUI_TEST_MAIN(TestPrintRun)
#include "test_print_run.moc"
