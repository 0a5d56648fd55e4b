#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/TPrintEngine.h"
#include "report/TQuickRep.h"
#include "tests/support/PrivateCups.h"

#include <QPointer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(TQRPage)

// Print runs whose scheduler misbehaves: refuses jobs, dies or stops
// answering in the middle. Each case has a scheduler of its own, as some
// leave it dead.
class TestSchedulerFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    TClientDataSet m_table;
    PrintReport m_report;

    struct Run
    {
        QStringList progress;
        QString error;
        QList<PrivateCups::Job> jobs; // those the scheduler holds afterwards
    };

    static TQRPage customPage(double widthMm, double lengthMm)
    {
        TQRPage page;
        page.SetPaperSize(TQRPaperSize::Custom);
        page.SetWidth(widthMm);
        page.SetLength(lengthMm);
        return page;
    }

    static TQRPage namedPage(TQRPaperSize size)
    {
        TQRPage page;
        page.SetPaperSize(size);
        return page;
    }

    void prepare(int pages, int printerIndex = -1, const TQRPage& page = TQRPage())
    {
        m_table.Close();
        m_table.ClearFieldDefs();
        m_table.AddFieldDef(QStringLiteral("1"));
        m_table.CreateDataSet();
        for (int i = 1; i <= pages; ++i) {
            m_table.Append();
            m_table.SetField(QStringLiteral("1"), QString::number(i));
            m_table.Post();
        }
        m_table.First();
        m_report = PrintReport();
        m_report.DataSet = &m_table;
        m_report.Page = page;
        TQRDBText control;
        control.Tag = 1;
        control.DataField = QStringLiteral("1");
        control.Left = 120;
        control.Top = 80;
        m_report.QRBand.Controls = { control };
        m_report.PrinterSettings.PrinterListIndex = printerIndex;
    }

    // Runs a worker in jobs of `batch` pages with short waits; onProgress runs
    // inside the synchronized progress call, watch on a thread of its own
    // every 50 microseconds while the run lasts.
    Run runEngine(const std::function<void(TQuickRep&, int call)>& onProgress = {}, int batch = 10,
        const std::function<void(TQuickRep&)>& watch = {})
    {
        Run run;
        const qsizetype before = m_cups->Jobs().size();
        bool terminated = false;
        TQuickRep rep(m_report);
        QPointer<TPrintEngine> engine = new TPrintEngine(rep, 30, 10);
        engine->BatchSize = batch;
        std::atomic<bool> watching { bool(watch) };
        std::thread watcher;
        if (watch) {
            watcher = std::thread([&] {
                while (watching.load()) {
                    watch(rep);
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            });
        }
        connect(engine, &TPrintEngine::ShowPrintProgress, this, [&](const QString& text) {
            run.progress << text;
            if (onProgress)
                onProgress(rep, int(run.progress.size()));
        });
        connect(engine, &TPrintEngine::Terminated, this, [&](const QString& error) {
            terminated = true;
            run.error = error;
        });
        engine->start();
        // A guard only: a run that hangs on the scheduler fails here.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(terminated, 120000); }();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!rep.IsRendering(), 60000); }();
        watching.store(false);
        if (watcher.joinable())
            watcher.join();
        m_cups->ThawScheduler();
        run.jobs = m_cups->Jobs().mid(before);
        return run;
    }

private slots:
    void init()
    {
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void cleanup() { m_cups.reset(); }

    // The percentage counts only jobs the scheduler took.
    void refusingQueueShowsNoPercentage()
    {
        prepare(25, 0);
        QVERIFY(m_cups->RejectJobs(QStringLiteral("Zifferon_A")));
        const Run run = runEngine();
        QVERIFY2(run.error.contains(QStringLiteral("Нумерация с 1 по 10")), qPrintable(run.error));
        QCOMPARE(run.progress, QStringList());
        QCOMPARE(m_cups->Jobs().size(), 0);
    }

    void schedulerKilledWhileTheThirdJobIsSent()
    {
        // Jobs long enough to render that the kill lands before the third
        // is handed over.
        prepare(3000);
        const qint64 scheduler = m_cups->SchedulerPid();
        QVERIFY(scheduler > 0);
        // Held, so that a new binding never reuses a freed one's address.
        QList<std::shared_ptr<TQRPrinter>> bound;
        const Run run = runEngine({}, 1000, [&](TQuickRep& rep) {
            const auto printer = rep.ReportPrinter();
            if (!printer || bound.contains(printer))
                return;
            bound << printer;
            // The third job is being rendered and sent; two are in the spool.
            if (bound.size() == 3)
                ::kill(pid_t(scheduler), SIGKILL);
        });
        m_cups->KillScheduler();
        QCOMPARE(bound.size(), 3);
        QVERIFY2(run.error.contains(QStringLiteral("Нумерация с 2001 по 3000")), qPrintable(run.error + QLatin1Char('|') + run.progress.join(QLatin1Char(','))));
        QCOMPARE(run.progress,
            (QStringList { QStringLiteral("Отправлено на печать 33%"), QStringLiteral("Отправлено на печать 66%") }));
        QVERIFY2(m_cups->RestartScheduler(), qPrintable(m_cups->ErrorString()));
        QCOMPARE(m_cups->Jobs().size(), 2);
    }

    // A scheduler that takes connections and never answers: the run fails
    // with the reason instead of waiting minutes per request; the job it
    // had accepted before stays counted.
    void frozenSchedulerFailsTheRun()
    {
        prepare(25);
        const Run run = runEngine([this](TQuickRep& rep, int call) {
            if (call != 1)
                return;
            QTRY_COMPARE_WITH_TIMEOUT(rep.ReportPrinter()->PrintStatus(), TQRPrinter::StatusFinished, 60000);
            m_cups->FreezeScheduler();
        });
        QVERIFY2(run.error.contains(QStringLiteral("the print scheduler did not answer within")), qPrintable(run.error));
        QCOMPARE(run.progress, QStringList { QStringLiteral("Отправлено на печать 33%") });
        QCOMPARE(run.jobs.size(), 1);
    }

    // The program's exit abandons a run that waits on a frozen scheduler
    // without waiting for the scheduler itself.
    void abandonDoesNotWaitForAFrozenScheduler()
    {
        prepare(25);
        TQuickRep rep(m_report);
        auto* engine = new TPrintEngine(rep, 30, 10);
        m_cups->FreezeScheduler();
        engine->start();
        QTest::qWait(300); // the run is asking the scheduler now
        QVERIFY(engine->Abandon());
        QVERIFY(!rep.IsRendering());
        delete engine;
        m_cups->ThawScheduler();
        QCOMPARE(m_cups->Jobs().size(), 0);
    }

    // A queue whose driver lacks the sheet's paper is not sent a single job;
    // paper it has prints as before.
    void paperTheQueueCannotTake_data()
    {
        QTest::addColumn<TQRPage>("page");
        QTest::addColumn<QStringList>("sizes"); // of the queue, empty: all the driver's
        QTest::addColumn<bool>("custom"); // the queue has a custom range up to A2
        QTest::addColumn<QString>("error");
        const QStringList all;
        const QStringList a4 { "A4" };
        QTest::newRow("150 x 200 mm on PostScript")
            << customPage(150, 200) << all << false << "Printer PS cannot print on 150 × 200 mm paper";
        QTest::newRow("A3 on A4 only") << namedPage(TQRPaperSize::A3) << a4 << false
                                       << "Printer PS cannot print on A3 paper";
        QTest::newRow("A4 on PostScript") << namedPage(TQRPaperSize::A4) << all << false << QString();
        QTest::newRow("A4 on A4 only") << namedPage(TQRPaperSize::A4) << a4 << false << QString();
        QTest::newRow("A3 on PostScript") << namedPage(TQRPaperSize::A3) << all << false << QString();
        QTest::newRow("150 x 200 mm in the custom range") << customPage(150, 200) << a4 << true << QString();
        QTest::newRow("200 x 150 mm in the custom range") << customPage(200, 150) << a4 << true << QString();
        QTest::newRow("150 x 600 mm beyond the custom range")
            << customPage(150, 600) << a4 << true << "Printer PS cannot print on 150 × 600 mm paper";
    }

    void paperTheQueueCannotTake()
    {
        QFETCH(TQRPage, page);
        QFETCH(QStringList, sizes);
        QFETCH(bool, custom);
        QFETCH(QString, error);
        QVERIFY2(m_cups->AddPostScriptPrinter(QStringLiteral("PS"), sizes, custom), qPrintable(m_cups->ErrorString()));
        // The list is sorted: PS comes first.
        prepare(12, 0, page);
        const Run run = runEngine();
        QCOMPARE(run.error, error);
        if (error.isEmpty()) {
            QCOMPARE(run.progress.size(), 2);
            QCOMPARE(run.jobs.size(), 2);
            QCOMPARE(run.jobs.first().Printer, QStringLiteral("PS"));
        } else {
            QCOMPARE(run.progress, QStringList());
            QCOMPARE(run.jobs.size(), 0);
        }
    }

    // Queues that take any size (the scheduler's raw queues here, like IPP
    // Everywhere printers) print custom paper as before.
    void customPaperOnAQueueWithoutSizeList()
    {
        prepare(1, -1, customPage(150, 200));
        const Run run = runEngine();
        QCOMPARE(run.error, QString());
        QCOMPARE(run.jobs.size(), 1);
        QCOMPARE(run.jobs.first().Media, QStringLiteral("Custom.150x200mm"));
    }
};


QTEST_MAIN(TestSchedulerFaults)
#include "test_scheduler_faults.moc"
