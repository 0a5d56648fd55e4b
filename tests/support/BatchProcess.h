#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// How the batch executable is run.
struct BatchRunOptions
{
    // The print waits, as the test-only environment knob takes them
    // ("first,check" in ms); empty: the program's own.
    QString waits;
    QByteArray input; // written to standard input, which is then closed
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    static BatchRunOptions Waits(const QString& waits)
    {
        BatchRunOptions options;
        options.waits = waits;
        return options;
    }
};

// The real zifferon-batch executable, run as a user runs it, for the tests
// that need its exit code, its streams or a second process.
class BatchProcess
{
public:
    struct Outcome
    {
        int code = -1; // -1: it crashed or did not end within two minutes
        QByteArray out;
        QByteArray err;
    };

    using Options = BatchRunOptions;

    static Outcome Run(const QStringList& args, const Options& options = {});
    // Starts the executable; false when it could not be started.
    static bool Start(QProcess& process, const QStringList& args, const Options& options = {});
    // Waits for a started process to end; one that runs longer than ms is a
    // hang: it is killed and the outcome says so.
    static Outcome Finish(QProcess& process, int ms = 120000);
    // Reads standard error until it holds a whole line, or the process ended.
    static QByteArray FirstErrorLine(QProcess& process);
    // Reads standard error into err until it holds text count times (true),
    // or the process ended or a minute went by (false).
    static bool ReadErrorUntil(
        QProcess& process, QByteArray& err, const QByteArray& text, int count = 1);
    static QString Executable();
};
