#include "tests/support/BatchProcess.h"
#include "tests/support/CsvRows.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cups/cups.h>
#include <memory>

// print --follow on a queue whose printer does what the test says: what the
// printer says while a job prints, the times the scheduler gives the jobs'
// ends, and a printer's message full of control bytes in the report.
class TestBatchFollowPrinter : public QObject
{
    Q_OBJECT

    const QString m_queue = QStringLiteral("Script");
    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

    void start(QProcess& process, const QStringList& args, int followMs)
    {
        BatchRunOptions options = BatchRunOptions::Waits(QStringLiteral("0,10"));
        options.environment.insert(
            QStringLiteral("ZIFFERON_BATCH_FOLLOW_MS"), QString::number(followMs));
        QVERIFY(BatchProcess::Start(process, args, options));
    }

    // The scheduler's own time of each ended job's end, asked apart from
    // the program's requests.
    static QHash<int, QDateTime> completedTimes()
    {
        QHash<int, QDateTime> times;
        cups_job_t* jobs = nullptr;
        const int count
            = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
        for (int i = 0; i < count; ++i) {
            if (jobs[i].completed_time > 0)
                times.insert(jobs[i].id, QDateTime::fromSecsSinceEpoch(jobs[i].completed_time));
        }
        cupsFreeJobs(count, jobs);
        return times;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
        QVERIFY2(m_cups->AddScriptedPrinter(m_queue), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void cleanup()
    {
        QVERIFY(m_cups->HoldJobs(m_queue, false));
        QVERIFY(m_cups->SetPrinterMessage(m_queue, {}));
        QVERIFY(m_cups->SetJobSeconds(m_queue, 0));
        QVERIFY(m_cups->SetJobFailure(m_queue, {}));
    }

    // A printer gone away leaves its job processing while the scheduler
    // says why: the line says it beside «печатается», once for each thing
    // the printer says, however often the job is asked.
    void printingJobSaysWhatThePrinterSays()
    {
        const QByteArray gone = "The printer may not exist or is unavailable at this time.";
        const QByteArray retry = "Printer not responding, retrying.";
        QVERIFY(m_cups->HoldJobs(m_queue, true));
        QVERIFY(m_cups->SetPrinterMessage(m_queue, gone));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "5", "--printer", m_queue,
                "--follow" },
            50);
        QByteArray err;
        QVERIFY2(BatchProcess::ReadErrorUntil(process, err, "печатается: " + gone), err.constData());
        // Many polls see the same message.
        QTest::qWait(1000);
        QVERIFY(m_cups->SetPrinterMessage(m_queue, retry));
        QVERIFY2(BatchProcess::ReadErrorUntil(process, err, "печатается: " + retry), err.constData());
        QTest::qWait(1000);
        QVERIFY(m_cups->HoldJobs(m_queue, false));
        QVERIFY(process.waitForFinished(60000));
        err += process.readAllStandardError();
        QCOMPARE(process.exitCode(), 0);

        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 1);
        const QString prefix = QStringLiteral("%1 (задание %2, %3): ")
                                   .arg(jobs[0].Name)
                                   .arg(jobs[0].Id)
                                   .arg(m_queue);
        const QStringList lines = QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts);
        const QString goneLine = prefix + QStringLiteral("печатается: ") + QString::fromUtf8(gone);
        const QString retryLine
            = prefix + QStringLiteral("печатается: ") + QString::fromUtf8(retry);
        QCOMPARE(lines.count(goneLine), 1);
        QCOMPARE(lines.count(retryLine), 1);
        QVERIFY(lines.indexOf(goneLine) < lines.indexOf(retryLine));
        QCOMPARE(lines.last(), prefix + QStringLiteral("напечатано"));
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(lines[i] != lines[i - 1], qPrintable(lines.join('\n')));
    }

    // Three jobs end a second and more apart and one poll sees all three
    // ended: the report gives each the time the scheduler gives it.
    void endTimesAreTheSchedulers()
    {
        QVERIFY(m_cups->SetJobSeconds(m_queue, 1.2));
        const QString report = m_dir.filePath(QStringLiteral("times.csv"));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        // The first poll comes when all three have long ended.
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "25", "--printer", m_queue,
                "--follow", "--report", report },
            9000);
        QVERIFY(process.waitForFinished(120000));
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(process.exitCode() == 0, err.constData());
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 3);
        const QHash<int, QDateTime> times = completedTimes();
        QSet<QString> ends;
        const QList<QStringList> rows = CsvRows::ReportRows(report);
        QVERIFY(!rows.isEmpty());
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), 14);
            const int id = row[3].toInt();
            QVERIFY2(times.contains(id), qPrintable(row.join(',')));
            QCOMPARE(row[12], times[id].toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            ends << row[12];
        }
        QCOMPARE(ends.size(), 3);
    }

    // The printer fails a job with escapes, a bell and line breaks in its
    // message: the report carries them as visible text, every row one line
    // of the same columns.
    void controlBytesStayOutOfTheReport()
    {
        QVERIFY(m_cups->SetJobFailure(m_queue, "Jam\x1b[31m in\a tray\r2\nopen the cover\x7f"));
        const QString report = m_dir.filePath(QStringLiteral("control.csv"));
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "5", "--printer", m_queue,
                "--follow", "--report", report },
            50);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(m_cups->Jobs().size(), before + 1);

        const QByteArray csv = TestFiles::ReadAll(report);
        QByteArray rest = csv;
        rest.replace("\r\n", "");
        for (const char c : rest)
            QVERIFY2(
                uchar(c) >= 0x20 && uchar(c) != 0x7F, csv.toPercentEncoding(" ,\"").constData());
        QList<QStringList> rows;
        QVERIFY2(CsvRows::Parse(csv, &rows), csv.constData());
        QCOMPARE(csv.count("\r\n"), rows.size());
        QVERIFY(rows.size() >= 2); // the header, a row per element
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), 14);
        QVERIFY2(rows[1][10].startsWith(QStringLiteral("прервано: Jam#27[31m in#7 tray")),
            qPrintable(rows[1][10]));
    }
};

QTEST_GUILESS_MAIN(TestBatchFollowPrinter)
#include "test_batch_follow_printer.moc"
