#pragma once

#include "scheduler/JobRecord.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <vector>

// How a set of jobs stands at the scheduler, asked in one request (Get-Jobs
// for exactly those job ids) on a connection that gives up when the
// scheduler falls silent. A job that waits on a stopped queue says nothing
// of it on CUPS 2.4 (no reason, no message): the queues' own states are a
// request of their own.
class JobQuery
{
public:
    struct Status
    {
        int JobId = 0;
        JobRecord::State State = JobRecord::State::Unknown;
        QString Reason; // job-printer-state-message
        int SheetsCompleted = 0; // job-media-sheets-completed
        // When the job ended by the scheduler's clock (time-at-completed,
        // also for a cancelled or aborted job); null before, or when it says none.
        QDateTime Completed;
    };

    struct Answer
    {
        bool Answered = false; // false: unreachable or silent, Error says which
        QString Error;
        std::vector<Status> Jobs; // only the jobs the scheduler knows
    };

    struct PrinterStatus
    {
        QString Name;
        bool Stopped = false;
        QString Message; // printer-state-message, else its reasons
    };

    struct PrinterAnswer
    {
        bool Answered = false;
        QString Error;
        std::vector<PrinterStatus> Printers;
    };

    // cancel (may be null) abandons the request when it turns true.
    static Answer Ask(const std::vector<int>& jobIds, const std::atomic<bool>* cancel = nullptr);
    // Every queue's state, in one request.
    static PrinterAnswer AskPrinters(const std::atomic<bool>* cancel = nullptr);

    // Requests sent since the program started, for measuring.
    static long long RequestsSent();
};
