#pragma once

#include <atomic>
#include <chrono>
#include <ctime>

typedef struct _http_s http_t;

// Keeps the scheduler's silence and the cancel flags off the request path:
// libcups reads its connections blocking, with no poll before every read,
// and one thread of this process sleeps until the earliest moment a
// connection may have been silent too long. A connection found silent, or
// whose cancel flag Cancel names, has its socket shut down, which fails the
// request blocked on it at once.
class SchedulerWatch
{
public:
    struct Watched
    {
        http_t* Http = nullptr;
        const std::atomic<bool>* CancelFlag = nullptr;
        std::atomic<bool> TimedOut { false };
        std::atomic<bool> Cancelled { false };

        // The watching thread's own, under its lock.
        std::chrono::milliseconds Silence {};
        time_t LastActivity = 0;
        std::chrono::steady_clock::time_point Deadline;
    };

    // The connection must stay open until Remove has returned.
    static void Add(Watched& watched, std::chrono::milliseconds silence);
    static void Remove(Watched& watched);
    // Cuts short every watched request under this flag, which the caller has
    // raised; any thread.
    static void Cancel(const std::atomic<bool>* flag);
};
