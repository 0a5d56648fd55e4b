#pragma once

#include "scheduler/SchedulerWatch.h"

#include <QString>
#include <atomic>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

// One connection to the CUPS scheduler on which no request waits long: a
// request gives up once the scheduler has been silent for TimeoutMs, or at
// once when *cancel turns true and Cancel is called for it. libcups on its
// own waits a minute and more per request on a scheduler that takes
// connections but does not answer.
class SchedulerConnection
{
public:
    explicit SchedulerConnection(const std::atomic<bool>* cancel = nullptr);
    ~SchedulerConnection();
    SchedulerConnection(const SchedulerConnection&) = delete;
    SchedulerConnection& operator=(const SchedulerConnection&) = delete;

    // Null when the scheduler cannot be reached at all.
    http_t* Http() const { return m_http; }

    // A request was cut short: the scheduler fell silent or *cancel turned
    // true. The connection is of no further use then.
    bool Interrupted() const { return m_watched.TimedOut || m_watched.Cancelled; }
    // Why, for a message: "the print scheduler did not answer within N seconds".
    QString InterruptionText() const;
    // Why the last request on this connection brought no answer to use, for
    // a message: the interruption, an answer that cannot be read, or the
    // scheduler's own status message. response is what the request returned
    // (may be null); on the thread that made the request.
    QString FailureText(const ipp_t* response) const;

    // Cuts short, at once, the requests of every connection made with this
    // cancel flag, which the caller has just turned true. Any thread.
    static void Cancel(const std::atomic<bool>* cancel) { SchedulerWatch::Cancel(cancel); }

    static constexpr int TimeoutMs = 5000;

private:
    http_t* m_http = nullptr;
    SchedulerWatch::Watched m_watched;
};
