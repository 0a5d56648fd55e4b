#include "tests/support/BatchProcess.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {

QByteArray progressLine(int percent)
{
    return QStringLiteral("Отправлено на печать %1%\n").arg(percent).toUtf8();
}

} // namespace

// The batch tool's print command against a scheduler that stops answering or
// a queue that cannot take the paper: the real executable, for its exit code,
// its error line and Ctrl-C.
class TestBatchPrintFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;

    static void start(QProcess& process, const QStringList& args, const QString& waits = QStringLiteral("40,10"))
    {
        QVERIFY(BatchProcess::Start(process, args, BatchRunOptions::Waits(waits)));
    }

    static QByteArray firstLine(QProcess& process) { return BatchProcess::FirstErrorLine(process); }

private slots:
    void init()
    {
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void cleanup() { m_cups.reset(); }

    // The run ends with the reason instead of waiting minutes on the scheduler.
    void frozenSchedulerFailsTheRun()
    {
        m_cups->FreezeScheduler();
        QProcess process;
        start(process, { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "3" });
        // A guard only: the tool used to take minutes here.
        QVERIFY(process.waitForFinished(120000));
        m_cups->ThawScheduler();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains("the print scheduler did not answer within"), err.constData());
        QCOMPARE(err.count('\n'), 1);
        QCOMPARE(m_cups->Jobs().size(), 0);
    }

    // Ctrl-C is answered at once while a request waits on the scheduler; the
    // job accepted before counts, the one in flight does not.
    void interruptWhileTheSchedulerIsFrozen()
    {
        QProcess process;
        start(process, { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "25" },
            QStringLiteral("1000,20"));
        QCOMPARE(firstLine(process), progressLine(33));
        // The second job is bound after the first wait, on a silent scheduler.
        m_cups->FreezeScheduler();
        QTest::qWait(2500);
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        // A guard only, well below the time the scheduler's silence lasts.
        QVERIFY(process.waitForFinished(30000));
        m_cups->ThawScheduler();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        const QList<PrivateCups::Job> jobs = m_cups->Jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().Name, QStringLiteral("Нумерация с 1 по 10"));
    }

    // The error line names printer and paper; nothing reaches the queue.
    void paperTheQueueCannotTake()
    {
        QVERIFY2(m_cups->AddPostScriptPrinter(QStringLiteral("PS")), qPrintable(m_cups->ErrorString()));
        QProcess process;
        start(process, { "print", TestFiles::Fixture("custom_150x200.zif"), "--pages", "3", "--printer", "PS" });
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
            QStringLiteral("Printer PS cannot print on 150 × 200 mm paper.\n"));
        QCOMPARE(m_cups->Jobs().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBatchPrintFaults)
#include "test_batch_print_faults.moc"
