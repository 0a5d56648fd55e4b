/*
 * Runs the printing worker against a private CUPS server and checks the jobs that arrive there. A
 * table with one page number per row feeds a report; TPrintEngine splits its rows into batches and
 * hands over each batch as a job of its own, reporting a percentage after it. The test thread has
 * to keep its event loop turning, because progress and end are delivered there while the worker
 * waits. Besides complete runs, the tests cover stopping, abandoning, refused jobs, a wrong
 * printer index and a scheduler that goes away.
 */
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/TPrintEngine.h"
#include "report/TQuickRep.h"
#include "tests/support/PrivateCups.h"

#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Six digits with leading zeros, 12 becoming "000012". Both the table and the checks use it, so
// printed words can be compared as text.
QString pageValue(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// One column "1"; row i carries the page number values[i].
void fillTable(TClientDataSet& table, const QList<int>& values)
{
    // The table is shared by the tests, so the previous rows and fields have to go before new ones
    // are defined.
    table.Close();
    table.ClearFieldDefs();
    table.AddFieldDef(QStringLiteral("1"));
    table.CreateDataSet();
    for (int value : values) {
        table.Append();
        table.SetField(QStringLiteral("1"), pageValue(value));
        table.Post();
    }
    table.First();
}

// Page numbers 1 to pages, or the same falling: three pages reversed give 3, 2, 1.
QList<int> countUp(int pages, bool reverse)
{
    QList<int> values;
    for (int i = 1; i <= pages; ++i)
        values.append(reverse ? pages + 1 - i : i);
    return values;
}

} // namespace

// The server, the table and the report are shared by the tests. Jobs pile up on the server from
// test to test, so a run's own jobs are those beyond the count taken before it.
class TestPrintEngine : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    TClientDataSet m_table;
    PrintReport m_report;

    // What one run left behind, kept so that the tests can check it after the worker has deleted
    // itself.
    struct Run
    {
        QStringList progress;
        QString error;
        bool terminated = false;
        bool freed = false;
        QList<PrivateCups::Job> jobs;
    };

    // Sets up the table and a fresh report, so that copies or a printer chosen by an earlier test
    // do not carry over. A printer index of -1 stands for the default printer.
    void prepare(const QList<int>& values, int copies = 1, int printerIndex = -1)
    {
        fillTable(m_table, values);
        m_report = PrintReport();
        // The report holds only a pointer, so closing or refilling m_table later changes what is
        // printed.
        m_report.DataSet = &m_table;
        TQRDBText control;
        control.Tag = 1;
        control.DataField = QStringLiteral("1");
        control.Left = 120;
        control.Top = 80;
        m_report.QRBand.Controls = {control};
        m_report.PrinterSettings.Copies = copies;
        m_report.PrinterSettings.PrinterListIndex = printerIndex;
    }

    // Runs a worker to its end with short waits. onProgress runs inside the
    // synchronized progress call.
    Run runEngine(int batchSize, int firstWaitMs = 30,
                  const std::function<void(TPrintEngine*, TQuickRep&, int call)>& onProgress = {},
                  int checkMs = 10)
    {
        Run run;
        // Taken before the worker starts; mid(before) further down relies on new jobs being listed
        // after the old ones.
        const qsizetype before = m_cups->Jobs().size();
        TQuickRep rep(m_report);
        // The worker frees itself after its end. QPointer turns null at that moment, which is how
        // the wait below notices it.
        QPointer<TPrintEngine> engine = new TPrintEngine(rep, firstWaitMs, checkMs);
        engine->BatchSize = batchSize;
        connect(engine, &TPrintEngine::ShowPrintProgress, this, [&](const QString& text) {
            // Delivered on this thread while the worker waits for it.
            QCOMPARE(QThread::currentThread(), thread());
            QVERIFY(engine->isRunning());
            // Progress can be read here without a race because the worker is held until this slot
            // returns.
            QCOMPARE(text, QStringLiteral("Отправлено на печать %1%").arg(engine->Progress));
            // Appended before the callback runs, so the first call is numbered 1.
            run.progress.append(text);
            if (onProgress)
                onProgress(engine, rep, int(run.progress.size()));
        });
        connect(engine, &TPrintEngine::Terminated, this, [&](const QString& error) {
            QCOMPARE(QThread::currentThread(), thread());
            run.terminated = true;
            run.error = error;
        });
        engine->start();
        // The QTRY macros leave the enclosing function with a plain return, which does not compile
        // in a function returning a Run. Inside a lambda only the lambda is left, and the
        // remaining steps still run after a timeout.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(run.terminated, 120000); }();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), 10000); }();
        run.freed = engine.isNull();
        // The last job may still be on its way from the rendering thread.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!rep.IsRendering(), 60000); }();
        run.jobs = m_cups->Jobs().mid(before);
        return run;
    }

private slots:
    void initTestCase()
    {
        m_cups = std::make_unique<PrivateCups>();
        // If the server does not start, QtTest skips the tests, as none can work without it.
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void jobsOfARun_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("batch");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("printerIndex");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("progress");
        const QString def = QStringLiteral("Zifferon_B");
        // Titles name the rows of the batch: 25 rows in tens make 1 to 10, 11 to 20 and a short
        // last job, 21 to 25.
        const QStringList three{"Нумерация с 1 по 10", "Нумерация с 11 по 20", "Нумерация с 21 по 25"};
        // Progress counts jobs, not pages, and drops the fraction: one job of three is 33 percent,
        // although 10 of 25 pages are out by then.
        const QStringList p3{"Отправлено на печать 33%", "Отправлено на печать 66%", "Отправлено на печать 100%"};
        const QStringList p1{"Отправлено на печать 100%"};
        QTest::newRow("25 in tens") << 25 << 10 << false << 1 << -1 << def << three << p3;
        QTest::newRow("25 as one job") << 25 << 25 << false << 1 << -1 << def << QStringList{"Нумерация с 1 по 25"} << p1;
        // A table that fills the batch exactly must not leave an empty second job.
        QTest::newRow("10 pages") << 10 << 10 << false << 1 << -1 << def << QStringList{"Нумерация с 1 по 10"} << p1;
        // The eleventh row gets a job of its own, and progress stands at 50 percent after the
        // first ten.
        QTest::newRow("11 pages") << 11 << 10 << false << 1 << -1 << def
                                  << QStringList{"Нумерация с 1 по 10", "Нумерация с 11 по 11"}
                                  << QStringList{"Отправлено на печать 50%", "Отправлено на печать 100%"};
        QTest::newRow("one page") << 1 << 10 << false << 1 << -1 << def << QStringList{"Нумерация с 1 по 1"} << p1;
        // The titles stay the same as for rising numbers, because they count rows and not the
        // values printed on them.
        QTest::newRow("25 reversed") << 25 << 10 << true << 1 << -1 << def << three << p3;
        QTest::newRow("3 copies") << 25 << 10 << false << 3 << -1 << def << three << p3;
        QTest::newRow("third printer") << 25 << 10 << false << 1 << 2 << QStringLiteral("Zifferon_C") << three << p3;
    }

    void jobsOfARun()
    {
        QFETCH(int, pages);
        QFETCH(int, batch);
        QFETCH(bool, reverse);
        QFETCH(int, copies);
        QFETCH(int, printerIndex);
        QFETCH(QString, printer);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, progress);
        const QList<int> values = countUp(pages, reverse);
        prepare(values, copies, printerIndex);
        const Run run = runEngine(batch);
        QCOMPARE(run.error, QString());
        QVERIFY(run.freed);
        QCOMPARE(run.progress, progress);
        QCOMPARE(run.jobs.size(), titles.size());
        // Table index of the current job's first row; it grows by the sheets of each job checked.
        int row = 0;
        for (int j = 0; j < titles.size(); ++j) {
            const PrivateCups::Job& job = run.jobs[j];
            QCOMPARE(job.Name, titles[j]);
            QCOMPARE(job.Copies, copies);
            QCOMPARE(job.Printer, printer);
            const int sheets = PrivateCups::PdfPageCount(job.DocumentPath);
            // With 25 pages in tens this expects 10, 10 and min(10, 25 - 20) = 5 sheets.
            QCOMPARE(sheets, qMin(batch, pages - row));
            // Every sheet carries its own row's number, in table order.
            const auto words = PrivateCups::PdfWords(job.DocumentPath);
            QCOMPARE(words.size(), sheets);
            // Pages count from 1 within each job. Page 3 of the second job is row 10 + 3 - 1 = 12,
            // which holds 13 when counting up.
            for (const auto& word : words)
                QCOMPARE(word.Text, pageValue(values[row + word.Page - 1]));
            row += sheets;
        }
        // The jobs together must cover the whole table, with no row lost between batches.
        QCOMPARE(row, pages);
    }

    void stopDuringFirstWait()
    {
        prepare(countUp(25, false));
        // Stop() is called from within the first progress call, while the worker is still held
        // there, so the request is in place before a second batch can begin.
        const Run run = runEngine(10, 300, [](TPrintEngine* engine, TQuickRep&, int call) {
            if (call == 1)
                engine->Stop();
        });
        QCOMPARE(run.error, QString());
        QCOMPARE(run.progress, QStringList{QStringLiteral("Отправлено на печать 33%")});
        QCOMPARE(run.jobs.size(), 1);
        // The job handed over before Stop prints completely.
        QCOMPARE(run.jobs.first().Name, QStringLiteral("Нумерация с 1 по 10"));
        QCOMPARE(PrivateCups::PdfPageCount(run.jobs.first().DocumentPath), 10);
    }

    // The worker goes on when a job has reached the spool, not when a clock
    // says to look: were it to look only every hour, this run would hang.
    void nextJobFollowsTheLastAtOnce()
    {
        prepare(countUp(25, false));
        // The hour lies far beyond the 120 seconds that runEngine() waits, so polling alone could
        // not get this run through.
        const Run run = runEngine(10, 0, {}, 3600000);
        QCOMPARE(run.error, QString());
        QCOMPARE(run.progress, (QStringList{QStringLiteral("Отправлено на печать 33%"),
                                            QStringLiteral("Отправлено на печать 66%"),
                                            QStringLiteral("Отправлено на печать 100%")}));
        QCOMPARE(run.jobs.size(), 3);
    }

    void closedTableSendsNothing()
    {
        prepare({});
        // prepare() leaves the table open, so it has to be closed afterwards. The run still ends
        // normally with one step of 100 percent, but no job is sent.
        m_table.Close();
        const Run run = runEngine(10);
        QCOMPARE(run.error, QString());
        QCOMPARE(run.progress, QStringList{QStringLiteral("Отправлено на печать 100%")});
        QCOMPARE(run.jobs.size(), 0);
    }

    void printerIndexOutOfRange()
    {
        // The server has three queues, numbered 0 to 2, so 3 is the first index past the end.
        prepare(countUp(25, false), 1, 3);
        const Run run = runEngine(10);
        QCOMPARE(run.error, QStringLiteral("Printer index out of range"));
        QVERIFY(run.progress.isEmpty());
        QCOMPARE(run.jobs.size(), 0);
    }

    void refusedJobEndsTheRun()
    {
        prepare(countUp(25, false), 1, 0);
        QVERIFY(m_cups->RejectJobs(QStringLiteral("Zifferon_A")));
        const Run run = runEngine(10);
        // Jobs are accepted again before the checks: a failed check returns at once and would
        // leave the queue refusing jobs in later tests.
        QVERIFY(m_cups->AcceptJobs(QStringLiteral("Zifferon_A")));
        QVERIFY2(run.error.contains(QStringLiteral("Нумерация с 1 по 10")), qPrintable(run.error));
        QCOMPARE(run.progress.size(), 0); // no percentage for a refused job, no further job
        QCOMPARE(run.jobs.size(), 0);
    }

    void schedulerStoppedDuringTheRun()
    {
        prepare(countUp(25, false));
        // The test needs its own count, because runEngine() collects its jobs while the scheduler
        // is down. They are read again after the restart.
        const qsizetype before = m_cups->Jobs().size();
        const Run run = runEngine(10, 30, [this](TPrintEngine*, TQuickRep& rep, int call) {
            // Only the first progress call acts; the scheduler is to disappear between the first
            // and the second job.
            if (call != 1)
                return;
            // Let the first job reach the spool, then take the scheduler away.
            QTRY_COMPARE_WITH_TIMEOUT(rep.ReportPrinter()->PrintStatus(), TQRPrinter::StatusFinished, 60000);
            m_cups->StopScheduler();
        });
        // Brought back before the results are checked, so that a failed check does not leave later
        // tests without a server.
        QVERIFY2(m_cups->RestartScheduler(), qPrintable(m_cups->ErrorString()));
        // The second batch looks for the default printer anew and finds none, so the run ends with
        // this error after one good job.
        QCOMPARE(run.error, QStringLiteral("There is no default printer currently selected"));
        QCOMPARE(run.progress, QStringList{QStringLiteral("Отправлено на печать 33%")});
        const auto jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().Name, QStringLiteral("Нумерация с 1 по 10"));
    }

    void abandonEndsTheRunAtOnce()
    {
        // One long job of 3000 pages makes it likely that rendering is still under way when
        // Abandon() is called.
        prepare(countUp(3000, false));
        TQuickRep rep(m_report);
        auto* engine = new TPrintEngine(rep); // the program's own waits
        engine->BatchSize = 3000;
        bool shown = false;
        connect(engine, &TPrintEngine::ShowPrintProgress, this, [&] { shown = true; });
        engine->start();
        QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
        // Abandon() has to wait for the thread itself: the next two checks follow directly, with
        // no event loop in between.
        QVERIFY(engine->Abandon());
        QVERIFY(engine->isFinished());
        QVERIFY(!rep.IsRendering());
        delete engine; // no deferred delete needed after Abandon
    }
};

QTEST_MAIN(TestPrintEngine)
#include "test_print_engine.moc"
