#include "scheduler/JobQuery.h"
#include "tests/support/BatchProcess.h"
#include "tests/support/CsvRows.h"
#include "tests/support/GarbagePeer.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

// print --follow and --report through the real executable: the exit code,
// the lines naming the sheets not printed, Ctrl-C while following, and the
// report read back as CSV.
class TestBatchFollow : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

    void start(QProcess& process, const QStringList& args)
    {
        BatchRunOptions options = BatchRunOptions::Waits(QStringLiteral("0,10"));
        options.environment.insert(QStringLiteral("ZIFFERON_BATCH_FOLLOW_MS"), QStringLiteral("50"));
        QVERIFY(BatchProcess::Start(process, args, options));
    }

    QStringList print(const QString& printer, int pages, int* exitCode, const QString& report)
    {
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", QString::number(pages),
                "--printer", printer, "--follow", "--report", report });
        if (!process.waitForFinished(120000))
            return {};
        *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
        QVERIFY2(m_cups->AddFailingPrinter(
                     QStringLiteral("Fail"), { QStringLiteral("Нумерация с 11 по 20") }),
            qPrintable(m_cups->ErrorString()));
        QVERIFY2(
            m_cups->AddFailingPrinter(QStringLiteral("Hostile"),
                { QStringLiteral("Нумерация с 1 по 10"), QStringLiteral("Нумерация с 11 по 20") }),
            qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    // Every job completed: exit 0, a line for each job's end, the report
    // holds every job with its numbers and its final state.
    void everyJobPrinted()
    {
        const qsizetype before = m_cups->Jobs().size();
        const QString report = m_dir.filePath(QStringLiteral("done.csv"));
        int code = -1;
        const QStringList lines = print(QStringLiteral("Zifferon_A"), 25, &code, report);
        QCOMPARE(code, 0);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 3);
        for (const PrivateCups::Job& job : jobs) {
            const QString done = QStringLiteral("%1 (задание %2, Zifferon_A): напечатано")
                                     .arg(job.Name)
                                     .arg(job.Id);
            QVERIFY2(lines.contains(done), qPrintable(lines.join('\n')));
        }
        const QList<QStringList> rows = CsvRows::ReportRows(report);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.size() % 3, 0); // one row per job and element
        QSet<QString> ids;
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), 14);
            QCOMPARE(row[10], QStringLiteral("напечатано"));
            QVERIFY(!row[12].isEmpty());
            QCOMPARE(row[13], QString()); // nothing here reprints another's sheets
            ids << row[3];
        }
        QCOMPARE(ids.size(), 3);
        QCOMPARE(rows.first().mid(4, 3), (QStringList { "1", "10", "1" }));
        QCOMPARE(rows.last().mid(4, 3), (QStringList { "21", "25", "1" }));
    }

    // The abort-job queue fails the second job: exit 1 once every job has
    // ended, with the one line naming its sheets; the rest printed.
    void abortedJobIsNamed()
    {
        const qsizetype before = m_cups->Jobs().size();
        const QString report = m_dir.filePath(QStringLiteral("aborted.csv"));
        int code = -1;
        const QStringList lines = print(QStringLiteral("Fail"), 30, &code, report);
        QCOMPARE(code, 1);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 3);
        const QList<QStringList> rows = CsvRows::ReportRows(report);
        QString reason;
        for (const QStringList& row : rows) {
            if (row[3] == QString::number(jobs[1].Id))
                reason = row[10].section(QStringLiteral(": "), 1);
            else
                QCOMPARE(row[10], QStringLiteral("напечатано"));
        }
        QVERIFY(!reason.isEmpty());
        QCOMPARE(lines.last(),
            QStringLiteral("Sheets 11–20 were not printed: job %1 aborted (%2)")
                .arg(jobs[1].Id)
                .arg(reason));
        QCOMPARE(lines.filter(QStringLiteral("were not printed")).size(), 1);
    }

    // Jobs waiting on a stopped queue keep the tool following, their reason
    // shown once; cancelled by the operator, they are named, every one.
    void cancelledJobsAreNamed()
    {
        const QString queue = QStringLiteral("Zifferon_C");
        QVERIFY(m_cups->DisablePrinter(queue, QStringLiteral("Cover open")));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "15", "--printer", queue,
                "--follow" });
        QVERIFY(m_cups->WaitForJobs(int(before) + 2));
        // Both jobs are seen waiting before the operator steps in.
        QByteArray err;
        BatchProcess::ReadErrorUntil(process, err, "принтер остановлен: Cover open", 2);
        QTest::qWait(300);
        QCOMPARE(process.state(), QProcess::Running);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        for (const PrivateCups::Job& job : jobs)
            QVERIFY(m_cups->CancelJob(job.Id));
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(m_cups->EnablePrinter(queue));
        err += process.readAllStandardError();
        QCOMPARE(process.exitCode(), 1);
        const QStringList lines = QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.filter(QStringLiteral("принтер остановлен")).size(), 2); // once each
        // Each job's line, then the last one naming them all.
        QCOMPARE(lines.mid(lines.size() - 3),
            (QStringList {
                QStringLiteral("Sheets 1–10 were not printed: job %1 cancelled").arg(jobs[0].Id),
                QStringLiteral("Sheets 11–15 were not printed: job %1 cancelled").arg(jobs[1].Id),
                QStringLiteral("Sheets 1–10, 11–15 were not printed: job %1 cancelled, job %2 "
                               "cancelled")
                    .arg(jobs[0].Id)
                    .arg(jobs[1].Id) }));
    }

    // Ctrl-C stops following at once: 130, no job cancelled, and the report
    // holds the states last seen.
    void interruptWhileFollowing()
    {
        const QString queue = QStringLiteral("Zifferon_C");
        QVERIFY(m_cups->DisablePrinter(queue, QStringLiteral("Toner low")));
        const QString report = m_dir.filePath(QStringLiteral("interrupted.csv"));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "5", "--printer", queue,
                "--follow", "--report", report });
        QByteArray err;
        BatchProcess::ReadErrorUntil(process, err, "Toner low");
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 1);
        const JobQuery::Answer answer = JobQuery::Ask({ jobs[0].Id });
        QVERIFY(answer.Answered);
        QCOMPARE(answer.Jobs.size(), std::size_t(1));
        QCOMPARE(answer.Jobs[0].State, JobRecord::State::Pending);
        const QList<QStringList> rows = CsvRows::ReportRows(report);
        QVERIFY(!rows.isEmpty());
        for (const QStringList& row : rows)
            QCOMPARE(row[10], QStringLiteral("принтер остановлен: Toner low"));
        QVERIFY(m_cups->CancelJob(jobs[0].Id));
        QVERIFY(m_cups->EnablePrinter(queue));
    }

    // What the queue and the printer say reaches standard error one line per
    // event, as plain text and cut to a few hundred characters: a reason that
    // would clear the terminal, ring, break the line or run on for pages.
    void outsideTextStaysOnOneLine_data()
    {
        QTest::addColumn<QByteArray>("message"); // the backend's reason for failing both jobs
        QTest::addColumn<QString>("queueReason"); // why the queue is stopped under the jobs first
        QTest::addColumn<QString>("shown"); // the job's reason on the lines
        QTest::addColumn<QString>("queueShown"); // the queue's
        QTest::newRow("control characters and markup")
            << QByteArray("\x1b[2J\x07Jam\r<b>tray 1</b>")
            << QStringLiteral("Cover\nopen\x1b[2J\x07\r<i>now</i>")
            << QStringLiteral("#27[2J#7Jam#13<b>tray 1</b>")
            << QStringLiteral("Cover#10open#27[2J#7#13<i>now</i>");
        const QString jam = QStringLiteral("Jam ") + QString(1500, QLatin1Char('x'));
        const QString cover = QStringLiteral("Cover ") + QString(900, QLatin1Char('y'));
        QTest::newRow("long") << jam.toUtf8() << cover << jam.left(300) + QStringLiteral("…")
                              << cover.left(300) + QStringLiteral("…");
    }

    void outsideTextStaysOnOneLine()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, queueReason);
        QFETCH(QString, shown);
        QFETCH(QString, queueShown);
        const QString queue = QStringLiteral("Hostile");
        QVERIFY(m_cups->SetFailMessage(queue, message));
        QVERIFY(m_cups->DisablePrinter(queue, queueReason));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "20", "--printer", queue,
                "--follow" });
        QByteArray err;
        BatchProcess::ReadErrorUntil(process, err, "принтер остановлен", 2);
        QVERIFY(m_cups->EnablePrinter(queue));
        QVERIFY(process.waitForFinished(60000));
        err += process.readAllStandardError();
        QCOMPARE(process.exitCode(), 1);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 2);

        for (const char c : std::as_const(err))
            QVERIFY2(c == '\n' || (uchar(c) >= 0x20 && uchar(c) != 0x7F), err.constData());
        const QStringList lines = QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            // A reason of 300 characters and the words around it.
            QVERIFY2(line.size() <= 450, qPrintable(line.left(500)));
            // One event a line: the run's progress, a job's change or its
            // sheets not printed.
            QVERIFY2(line.startsWith(QStringLiteral("Отправлено на печать "))
                    || line.startsWith(QStringLiteral("Нумерация с "))
                    || line.startsWith(QStringLiteral("Sheets ")),
                qPrintable(line));
        }
        for (const PrivateCups::Job& job : jobs) {
            const QString head
                = QStringLiteral("%1 (задание %2, %3): ").arg(job.Name).arg(job.Id).arg(queue);
            QVERIFY2(lines.contains(head + QStringLiteral("принтер остановлен: ") + queueShown),
                qPrintable(lines.join('\n')));
            QVERIFY2(lines.contains(head + QStringLiteral("прервано: ") + shown),
                qPrintable(lines.join('\n')));
        }
        QVERIFY(lines.contains(QStringLiteral("Sheets 1–10 were not printed: job %1 aborted (%2)")
                                   .arg(jobs[0].Id)
                                   .arg(shown)));
        QCOMPARE(lines.last(),
            QStringLiteral("Sheets 1–10, 11–20 were not printed: job %1 aborted, job %2 aborted")
                .arg(jobs[0].Id)
                .arg(jobs[1].Id));
    }

    // An answer that cannot be read is said to be one, not named by errno's
    // leftover ("Success; asking again"): the scheduler's socket is taken
    // over by a peer that answers garbage while the job waits, then given
    // back, and the tool follows on.
    void unreadableAnswerIsSaidSo()
    {
        const QString queue = QStringLiteral("Zifferon_C");
        QVERIFY(m_cups->DisablePrinter(queue, QStringLiteral("Held for the peer")));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "5", "--printer", queue,
                "--follow" });
        QByteArray err;
        BatchProcess::ReadErrorUntil(process, err, "Held for the peer");
        const QByteArray socket = QFile::encodeName(m_cups->SocketPath());
        const QByteArray aside = socket + ".aside";
        QCOMPARE(::rename(socket.constData(), aside.constData()), 0);
        {
            const auto giveBack = qScopeGuard([&] {
                ::unlink(socket.constData());
                ::rename(aside.constData(), socket.constData());
            });
            GarbagePeer peer(m_cups->SocketPath(), GarbagePeer::NotIpp());
            QVERIFY(peer.Listening());
            BatchProcess::ReadErrorUntil(process, err, "asking again");
        }
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 1);
        QVERIFY(m_cups->CancelJob(jobs[0].Id));
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(m_cups->EnablePrinter(queue));
        err += process.readAllStandardError();
        QCOMPARE(process.exitCode(), 1);
        const QStringList lines = QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.filter(QStringLiteral("asking again")),
            QStringList {
                QStringLiteral("the print scheduler's answer cannot be read; asking again") });
        QCOMPARE(lines.last(),
            QStringLiteral("Sheets 1–5 were not printed: job %1 cancelled").arg(jobs[0].Id));
    }

    // Ctrl-C while a request waits on a frozen scheduler ends the tool at
    // once, not when the scheduler's silence runs out some seconds later.
    void interruptWhileTheSchedulerIsFrozen()
    {
        const QString queue = QStringLiteral("Zifferon_C");
        QVERIFY(m_cups->DisablePrinter(queue, QStringLiteral("Frozen below")));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "5", "--printer", queue,
                "--follow" });
        QByteArray err;
        BatchProcess::ReadErrorUntil(process, err, "Frozen below");
        QCOMPARE(process.state(), QProcess::Running);
        m_cups->FreezeScheduler();
        // Polls come every 50 ms: a request now waits on the silent scheduler,
        // and keeps waiting well past the bound below unless it is cut.
        QTest::qWait(500);
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        const bool ended = process.waitForFinished(10000);
        const qint64 elapsed = sinceSignal.elapsed();
        m_cups->ThawScheduler();
        QVERIFY(ended);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QVERIFY2(elapsed < 500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 1);
        QVERIFY(m_cups->CancelJob(jobs[0].Id));
        QVERIFY(m_cups->EnablePrinter(queue));
    }
};

QTEST_GUILESS_MAIN(TestBatchFollow)
#include "test_batch_follow.moc"
