#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/TPrintEngine.h"
#include "report/TQuickRep.h"
#include "scheduler/JobFollower.h"
#include "scheduler/JobQuery.h"
#include "scheduler/SpoolSubmitter.h"
#include "tests/support/GarbagePeer.h"
#include "tests/support/PrivateCups.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using State = JobRecord::State;

// Following jobs to their end on a scheduler of the test's own: a queue whose
// backend fails chosen jobs under the abort-job policy, a stopped queue whose
// jobs the operator cancels, ordinary queues, a scheduler that falls silent.
class TestJobFollower : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

    // A job of the test's own, handed over as a run hands its jobs over.
    JobRecord submit(const QString& printer, const QString& title)
    {
        const QString path = m_dir.filePath(QStringLiteral("job.pdf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("%PDF-1.4\n% not drawn, only passed through\n%%EOF\n");
        file.close();
        QString error;
        JobRecord record;
        record.Title = title;
        record.Printer = printer;
        record.JobId = SpoolSubmitter::Submit(printer, path, title, 1, {}, &error);
        record.HandedOver = QDateTime::currentDateTime();
        if (record.JobId <= 0)
            qWarning("not submitted: %s", qPrintable(error));
        return record;
    }

    static const JobRecord& byTitle(const JobFollower& follower, const QString& title)
    {
        static const JobRecord none;
        for (const JobRecord& record : follower.Records()) {
            if (record.Title == title)
                return record;
        }
        return none;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
        QVERIFY2(m_cups->AddFailingPrinter(
                     QStringLiteral("Fail"), { QStringLiteral("Job 2"), QStringLiteral("Job 4") }),
            qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    // The abort-job queue aborts exactly the jobs its device fails, with the
    // reason, and goes on with the next; a file queue completes its jobs.
    // The poll that sees a job end badly names it, once.
    void jobsEndAsTheDeviceDecides()
    {
        JobFollower follower(50);
        QSignalSpy polled(&follower, &JobFollower::Polled);
        QSignalSpy finished(&follower, &JobFollower::Finished);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(
                follower.Add(submit(QStringLiteral("Fail"), QStringLiteral("Job %1").arg(i))) >= 0);
        follower.Add(submit(QStringLiteral("Zifferon_A"), QStringLiteral("Plain")));
        QTRY_VERIFY_WITH_TIMEOUT(follower.AllEnded(), 30000);
        QCOMPARE(finished.size(), 1);

        const QList<State> expected { State::Completed, State::Aborted, State::Completed,
            State::Aborted, State::Completed, State::Completed };
        QList<int> notPrinted;
        for (const QList<QVariant>& poll : std::as_const(polled))
            notPrinted += poll.at(1).value<QList<int>>();
        std::sort(notPrinted.begin(), notPrinted.end());
        QCOMPARE(notPrinted, (QList<int> { 1, 3 }));
        for (std::size_t i = 0; i < follower.Records().size(); ++i) {
            const JobRecord& record = follower.Records()[i];
            QCOMPARE(record.JobState, expected[qsizetype(i)]);
            QVERIFY(record.Ended.isValid());
            QCOMPARE(record.NotPrinted(), record.JobState == State::Aborted);
        }
        const JobRecord& aborted = byTitle(follower, QStringLiteral("Job 2"));
        QCOMPARE(aborted.Reason, QStringLiteral("Paper jam in tray 1")); // the backend's own words
        QCOMPARE(aborted.StateText(), QStringLiteral("прервано: ") + aborted.Reason);
        QCOMPARE(
            byTitle(follower, QStringLiteral("Plain")).StateText(), QStringLiteral("напечатано"));
    }

    // Jobs waiting on a stopped queue show the queue's reason until the
    // operator cancels them; then they count as not printed.
    void stoppedQueueAndCancelledJobs()
    {
        const QString queue = QStringLiteral("Zifferon_C");
        QVERIFY2(m_cups->DisablePrinter(queue, QStringLiteral("Out of paper")),
            qPrintable(m_cups->ErrorString()));
        JobFollower follower(50);
        const int first = follower.Add(submit(queue, QStringLiteral("Waiting 1")));
        const int second = follower.Add(submit(queue, QStringLiteral("Waiting 2")));
        QTRY_COMPARE_WITH_TIMEOUT(
            follower.Records()[std::size_t(second)].JobState, State::Pending, 10000);
        const JobRecord& waiting = follower.Records()[std::size_t(first)];
        // The job says nothing of its queue; the queue's state comes next.
        QTRY_COMPARE_WITH_TIMEOUT(
            waiting.StateText(), QStringLiteral("принтер остановлен: Out of paper"), 10000);
        QVERIFY(waiting.PrinterStopped);
        QVERIFY(!follower.AllEnded());

        QVERIFY(m_cups->CancelJob(waiting.JobId));
        QVERIFY(m_cups->CancelJob(follower.Records()[std::size_t(second)].JobId));
        QTRY_VERIFY_WITH_TIMEOUT(follower.AllEnded(), 10000);
        QVERIFY(m_cups->EnablePrinter(queue));
        for (const JobRecord& record : follower.Records()) {
            QCOMPARE(record.JobState, State::Cancelled);
            QCOMPARE(record.StateText(), QStringLiteral("отменено"));
        }
    }

    // A frozen scheduler is reported as silent and asked again; the follower
    // never waits on it longer than the connection's bound.
    void silentSchedulerIsAskedAgain()
    {
        JobFollower follower(50);
        follower.Add(submit(QStringLiteral("Zifferon_B"), QStringLiteral("Through the silence")));
        QSignalSpy silence(&follower, &JobFollower::SilenceChanged);
        m_cups->FreezeScheduler();
        QTRY_VERIFY_WITH_TIMEOUT(follower.SchedulerSilent(), 15000);
        QVERIFY(silence.first().first().toString().contains(QStringLiteral("did not answer")));
        m_cups->ThawScheduler();
        QTRY_VERIFY_WITH_TIMEOUT(follower.AllEnded(), 15000);
        QVERIFY(!follower.SchedulerSilent());
        QCOMPARE(silence.last().first().toString(), QString());
        QCOMPARE(follower.Records().front().JobState, State::Completed);
    }

    // An answer that cannot be read is said to be one, not named by what
    // errno held at the time ("Success", "No such file or directory").
    void unreadableAnswerIsSaidSo_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("not HTTP") << GarbagePeer::NotHttp();
        QTest::newRow("HTTP, not IPP") << GarbagePeer::NotIpp();
    }

    void unreadableAnswerIsSaidSo()
    {
        QFETCH(QByteArray, answer);
        const QString path = m_dir.filePath(QStringLiteral("garbage.sock"));
        QFile::remove(path);
        GarbagePeer peer(path, answer);
        QVERIFY(peer.Listening());
        // Each of the follower's requests runs on a thread of its own, which
        // reads CUPS_SERVER afresh.
        const QByteArray scheduler = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QFile::encodeName(path));
        QString text;
        {
            JobFollower follower(50);
            JobRecord record;
            record.Title = QStringLiteral("Never answered");
            record.JobId = 1;
            QSignalSpy silence(&follower, &JobFollower::SilenceChanged);
            follower.Add(record);
            if (silence.wait(10000))
                text = silence.first().first().toString();
        }
        qputenv("CUPS_SERVER", scheduler);
        QCOMPARE(text, QStringLiteral("the print scheduler's answer cannot be read"));
    }

    // However many jobs are followed, one poll is one request.
    void onePollOneRequest()
    {
        QVERIFY(m_cups->DisablePrinter(QStringLiteral("Zifferon_A"), QStringLiteral("Held back")));
        JobFollower follower(50);
        for (int i = 0; i < 30; ++i)
            follower.Add(submit(QStringLiteral("Zifferon_A"), QStringLiteral("Many %1").arg(i)));
        QSignalSpy polled(&follower, &JobFollower::Polled);
        const long long before = JobQuery::RequestsSent();
        QTRY_VERIFY_WITH_TIMEOUT(polled.size() >= 3, 10000);
        const long long requests = JobQuery::RequestsSent() - before;
        const long long polls = polled.size();
        // The next poll's request may be on its way already.
        QVERIFY2(requests == polls || requests == polls + 1,
            qPrintable(QStringLiteral("%1 requests for %2 polls").arg(requests).arg(polls)));
        QVERIFY(m_cups->EnablePrinter(QStringLiteral("Zifferon_A")));
        QTRY_VERIFY_WITH_TIMEOUT(follower.AllEnded(), 20000);
    }

    // The print worker tells of every job the spooler took: its sheets, the
    // title, the scheduler's id and the printer.
    void engineTellsEveryJobHandedOver()
    {
        TClientDataSet table;
        table.AddFieldDef(QStringLiteral("1"));
        table.AddFieldDef(QStringLiteral("2"));
        table.CreateDataSet();
        for (int i = 1; i <= 25; ++i) {
            table.Append();
            table.SetField(QStringLiteral("1"), QString::number(100 + i));
            table.SetField(QStringLiteral("2"), QString::number(500 - i));
            table.Post();
        }
        table.First();
        PrintReport report;
        report.DataSet = &table;
        TQRDBText text;
        text.Tag = 1;
        text.DataField = QStringLiteral("1");
        report.QRBand.Controls = { text };
        TQuickRep rep(report);
        QPointer<TPrintEngine> engine = new TPrintEngine(rep, 20, 10);
        QList<QList<QVariant>> handed;
        connect(engine, &TPrintEngine::JobHandedOver, this,
            [&](int first, int last, const QString& title, int jobId, const QString& printer) {
                handed.append({ first, last, title, jobId, printer });
            });
        const qsizetype before = m_cups->Jobs().size();
        engine->start();
        QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), 30000);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(handed.size(), 3);
        QCOMPARE(jobs.size(), 3);
        const QList<QList<int>> sheets { { 1, 10 }, { 11, 20 }, { 21, 25 } };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(handed[i][0].toInt(), sheets[i][0]);
            QCOMPARE(handed[i][1].toInt(), sheets[i][1]);
            QCOMPARE(handed[i][2].toString(), jobs[i].Name);
            QCOMPARE(handed[i][3].toInt(), jobs[i].Id);
            QCOMPARE(handed[i][4].toString(), QStringLiteral("Zifferon_B"));
        }
        // The numbers the elements carry on a job's first and last sheet.
        const auto elements = JobRecord::ElementsOf(table, 11, 20);
        QCOMPARE(elements.size(), std::size_t(2));
        QCOMPARE(elements[0].Tag, QStringLiteral("1"));
        QCOMPARE(elements[0].First, QStringLiteral("111"));
        QCOMPARE(elements[0].Last, QStringLiteral("120"));
        QCOMPARE(elements[1].First, QStringLiteral("489"));
        QCOMPARE(elements[1].Last, QStringLiteral("480"));
    }
};

QTEST_MAIN(TestJobFollower)
#include "test_job_follower.moc"
