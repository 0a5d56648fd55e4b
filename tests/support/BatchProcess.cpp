/*
 * Runs the batch executable as a child process for tests: Start launches it and feeds its input,
 * Finish waits and collects the result, and Run does both. Between Start and Finish a test can
 * watch standard error through the two reading functions; what they read is consumed and will not
 * appear in the outcome.
 */
#include "tests/support/BatchProcess.h"

#include <QDeadlineTimer>

namespace {

const char* const WaitVariable = "ZIFFERON_BATCH_WAIT_MS";

} // namespace

QString BatchProcess::Executable()
{
    return QStringLiteral(ZIFFERON_BATCH_EXECUTABLE);
}

bool BatchProcess::Start(QProcess& process, const QStringList& args, const Options& options)
{
    QProcessEnvironment environment = options.environment;
    // Removed rather than left alone, so a value inherited from the caller's environment cannot
    // reach the child.
    if (options.waits.isEmpty())
        environment.remove(QString::fromLatin1(WaitVariable));
    else
        environment.insert(QString::fromLatin1(WaitVariable), options.waits);
    process.setProcessEnvironment(environment);
    process.start(Executable(), args);
    if (!process.waitForStarted())
        return false;
    if (!options.input.isEmpty())
        process.write(options.input);
    // Pending input is still written before the channel closes; the child then sees end of file
    // instead of waiting for more.
    process.closeWriteChannel();
    return true;
}

BatchProcess::Outcome BatchProcess::Finish(QProcess& process, int ms)
{
    Outcome outcome;
    // The state is checked first because waitForFinished also returns false for a process that has
    // already ended, which would look like a timeout. A timeout or a crash yields the default
    // outcome, without output.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.code = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

BatchProcess::Outcome BatchProcess::Run(const QStringList& args, const Options& options)
{
    QProcess process;
    Start(process, args, options);
    return Finish(process);
}

bool BatchProcess::ReadErrorUntil(
    QProcess& process, QByteArray& err, const QByteArray& text, int count)
{
    const QDeadlineTimer deadline(60000);
    // Text already in err counts too: with two matches there and a count of 3, one more suffices.
    while (err.count(text) < count && process.state() == QProcess::Running
        && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    return err.count(text) >= count;
}

QByteArray BatchProcess::FirstErrorLine(QProcess& process)
{
    QByteArray err;
    // Ends at a line break or when the process stops, so the result may hold more than one line,
    // or none.
    while (!err.contains('\n') && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        err += process.readAllStandardError();
    }
    return err;
}
