#pragma once

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <ctime>

typedef struct _http_s http_t;

// One connection to the CUPS scheduler on which no request waits long: a
// request gives up once the scheduler has been silent for TimeoutMs, or at
// once when *cancel turns true. libcups on its own waits a minute and more
// per request on a scheduler that takes connections but does not answer.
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
    bool Interrupted() const { return m_timedOut || m_cancelled; }
    // Why, for a message: "the print scheduler did not answer within N seconds".
    QString InterruptionText() const;

    static constexpr int TimeoutMs = 5000;

private:
    static int onWait(http_t* http, void* self);

    http_t* m_http = nullptr;
    const std::atomic<bool>* m_cancel;
    QElapsedTimer m_silence;
    time_t m_lastActivity = 0;
    bool m_timedOut = false;
    bool m_cancelled = false;
};
