// Running another program from a benchmark: its wall time, its peak resident
// memory (ru_maxrss from wait4) and what it wrote. The peak can read no lower
// than what the benchmark itself holds at the fork, so benchmarks start their
// children while small. The child's output goes to pipes, never to the
// benchmark's own stdout, which carries the result table.
#pragma once

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

struct ChildResult
{
    bool Started = false;
    bool TimedOut = false;
    int Status = -1; // as from wait4
    double WallMs = 0;
    double CpuMs = 0; // user + system, from wait4
    long MaxRssKb = 0;
    timespec SpawnedAt {}; // CLOCK_MONOTONIC just before the fork
    std::string Out;
    std::string Err;

    bool ExitedCleanly() const
    {
        return Started && !TimedOut && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    }
};

inline double MonotonicMs(const timespec& t)
{
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline timespec MonotonicNow()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

// Runs argv[0] (a path, not looked up on PATH) with the current environment
// plus setEnv ("NAME=value" each, replacing a variable of the same name).
// A child still running after timeoutMs is killed.
inline ChildResult RunChild(const std::vector<std::string>& argv,
    const std::vector<std::string>& setEnv = {}, int timeoutMs = 120000)
{
    ChildResult result;
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& s : setEnv)
            replaced = replaced || s.substr(0, s.find('=')) == name;
        if (!replaced)
            envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), setEnv.begin(), setEnv.end());
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& s : args)
        argp.push_back(s.data());
    argp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    // Opened before the fork: only async-signal-safe calls may follow it.
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    result.SpawnedAt = MonotonicNow();
    const pid_t pid = fork();
    if (pid == 0) {
        // A new process inherits the peak of the memory it was forked from
        // (and keeps it through exec); "5" lowers that to what this copy holds
        // now, so the peak read later is the program's own.
        const int clear = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
        if (clear >= 0) {
            const ssize_t ignored = write(clear, "5", 1);
            (void)ignored;
        }
        if (devNull >= 0)
            dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        execve(argp[0], argp.data(), envp.data());
        const char message[] = "cannot start the program\n";
        const ssize_t ignored = write(2, message, sizeof message - 1);
        (void)ignored;
        _exit(127);
    }
    if (devNull >= 0)
        close(devNull);
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        result.Err = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    result.Started = true;

    const double deadline = MonotonicMs(result.SpawnedAt) + timeoutMs;
    pollfd fds[2] = { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } };
    std::string* sinks[2] = { &result.Out, &result.Err };
    int open = 2;
    while (open > 0) {
        const double left = deadline - MonotonicMs(MonotonicNow());
        if (left <= 0) {
            result.TimedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        const int ready = poll(fds, 2, static_cast<int>(left) + 1);
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds) {
        if (f.fd >= 0)
            close(f.fd);
    }
    rusage usage {};
    while (wait4(pid, &result.Status, 0, &usage) < 0 && errno == EINTR) { }
    result.WallMs = MonotonicMs(MonotonicNow()) - MonotonicMs(result.SpawnedAt);
    result.MaxRssKb = usage.ru_maxrss;
    result.CpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return result;
}

// Why a child did not end cleanly, for a note on stderr.
inline std::string Failure(const ChildResult& r)
{
    if (!r.Started)
        return r.Err;
    std::string why;
    if (r.TimedOut)
        why = "timed out";
    else if (WIFSIGNALED(r.Status))
        why = "killed by signal " + std::to_string(WTERMSIG(r.Status));
    else
        why = "exit code " + std::to_string(WEXITSTATUS(r.Status));
    if (!r.Err.empty())
        why += ": " + r.Err;
    return why;
}

template <typename T> T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? T {} : values[values.size() / 2];
}

inline void Row(const char* name, double value, const char* unit, int decimals = 3)
{
    std::printf("%s\t%.*f\t%s\n", name, decimals, value, unit);
    std::fflush(stdout);
}

// A row whose value could not be measured; the reason goes to stderr.
inline void MissingRow(const char* name, const char* unit)
{
    std::printf("%s\tn/a\t%s\n", name, unit);
    std::fflush(stdout);
}

} // namespace bench
