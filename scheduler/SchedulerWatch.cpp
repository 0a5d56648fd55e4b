#include "scheduler/SchedulerWatch.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <cups/cups.h>
#include <mutex>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// After a connection was cut, libcups may open a new one for the request
// that follows within the same call; those are cut as well until the owner
// closes the connection, which is a matter of moments.
constexpr std::chrono::milliseconds kRecut { 50 };

struct State
{
    std::mutex lock;
    std::condition_variable wake;
    std::vector<SchedulerWatch::Watched*> watched;
    bool running = false;
    bool idle = false; // the thread waits without a deadline
};

// Never destroyed: the thread may still wait on it while the program exits.
State& state()
{
    static State* s = new State;
    return *s;
}

// What remains of the silence allowed after the stamp; no more than all of it
// should the clock have been set back.
Clock::duration silenceLeft(time_t stamp, std::chrono::milliseconds silence)
{
    timespec wall {};
    clock_gettime(CLOCK_REALTIME, &wall);
    const auto since
        = std::chrono::seconds(wall.tv_sec - stamp) + std::chrono::nanoseconds(wall.tv_nsec);
    return std::min<Clock::duration>(silence - since, silence);
}

void cut(SchedulerWatch::Watched& w)
{
    const int fd = httpGetFd(w.Http);
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void watch()
{
    State& s = state();
    std::unique_lock lock(s.lock);
    for (;;) {
        if (s.watched.empty()) {
            s.idle = true;
            s.wake.wait(lock);
            s.idle = false;
            continue;
        }
        const Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        for (SchedulerWatch::Watched* w : s.watched) {
            if (!w->TimedOut && !w->Cancelled && now >= w->Deadline) {
                // libcups stamps every read and write with the second it
                // happened in; the silence counts from the latest stamp.
                const time_t activity = httpGetActivity(w->Http);
                const auto left = silenceLeft(activity, w->Silence);
                if (activity != w->LastActivity && left > Clock::duration::zero()) {
                    w->LastActivity = activity;
                    w->Deadline = now + left;
                } else {
                    w->TimedOut = true;
                }
            }
            if (w->TimedOut || w->Cancelled) {
                cut(*w);
                next = std::min(next, now + kRecut);
            } else {
                next = std::min(next, w->Deadline);
            }
        }
        s.wake.wait_until(lock, next);
    }
}

} // namespace

void SchedulerWatch::Add(Watched& watched, std::chrono::milliseconds silence)
{
    State& s = state();
    std::lock_guard lock(s.lock);
    watched.Silence = silence;
    watched.LastActivity = httpGetActivity(watched.Http);
    watched.Deadline = Clock::now() + silence;
    s.watched.push_back(&watched);
    if (watched.CancelFlag && watched.CancelFlag->load()) {
        watched.Cancelled = true;
        cut(watched);
    }
    if (!s.running) {
        s.running = true;
        std::thread thread(watch);
        pthread_setname_np(thread.native_handle(), "SchedulerWatch");
        thread.detach();
    } else if (s.idle || watched.Cancelled) {
        // Otherwise the thread already sleeps until a moment no later than
        // this connection's first look.
        s.wake.notify_one();
    }
}

void SchedulerWatch::Remove(Watched& watched)
{
    State& s = state();
    std::lock_guard lock(s.lock);
    s.watched.erase(std::remove(s.watched.begin(), s.watched.end(), &watched), s.watched.end());
}

void SchedulerWatch::Cancel(const std::atomic<bool>* flag)
{
    if (!flag)
        return;
    State& s = state();
    std::lock_guard lock(s.lock);
    bool any = false;
    for (Watched* w : s.watched) {
        if (w->CancelFlag != flag)
            continue;
        w->Cancelled = true;
        cut(*w);
        any = true;
    }
    if (any)
        s.wake.notify_one();
}
