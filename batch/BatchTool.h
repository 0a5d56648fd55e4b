#pragma once

#include <QIODevice>
#include <QStringList>

// zifferon-batch: parses the command line, runs the command and turns its
// outcome into an exit code. A failure writes one line to err, exactly the
// error box's text; a usage error writes the reason and the usage.
class BatchTool
{
public:
    enum ExitCode : int { Done = 0, Failed = 1, UsageError = 2, Interrupted = 130 };

    BatchTool(QIODevice& out, QIODevice& err, bool errIsTerminal = false);

    // The worker's waits for print; the program keeps 10000 ms and 100 ms.
    void SetPrintWaits(int firstWaitMs, int checkMs);
    // How often print --follow asks the scheduler; the program keeps 2000 ms.
    void SetFollowPeriod(int periodMs) { m_followMs = periodMs; }

    // args without the program name.
    int Run(const QStringList& args);

private:
    QIODevice& m_out;
    QIODevice& m_err;
    bool m_errIsTerminal;
    int m_firstWaitMs = 10000;
    int m_checkMs = 100;
    int m_followMs = 2000;
};
