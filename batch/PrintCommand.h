#pragma once

#include "batch/BatchCommand.h"

// Composes and prints the run as Start does: jobs of ten pages (or one job),
// the same titles, waits and checks, the progress on standard error. Ctrl-C
// ends the run at once and the command returns 130: the jobs the scheduler
// accepted print, the one in flight is not sent. Needs a Qt application
// object (offscreen will do).
//
// --follow then follows the jobs at the scheduler until each has ended, a
// line on standard error for every change, and returns 1 with a line per job
// cancelled or aborted and, for several, a last one naming them all; what the
// scheduler says is escaped and cut on those lines. Ctrl-C stops following at
// once (130), the jobs print on. --report writes the jobs as CSV as the
// command ends, with the states last seen.
class PrintCommand : public BatchCommand
{
public:
    // The worker's waits; the program keeps 10000 ms and 100 ms.
    explicit PrintCommand(int firstWaitMs = 10000, int checkMs = 100, int followMs = 2000);

    int Execute(const BatchOptions& options, const BatchIo& io) override;

    // The printer's position in the spooler's list, -1 for an empty name (the
    // default printer); EPrinterError "Printer NAME not found" otherwise.
    static int PrinterListIndex(const QString& name);

private:
    int m_firstWaitMs;
    int m_checkMs;
    int m_followMs;
};
