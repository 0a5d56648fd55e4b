/*
 * Carries SIGINT to the event loop through a pipe: onSignal writes a byte, the notifier wakes and
 * its slot emits Interrupted. The pipe and the previous action are globals, so only one instance
 * may exist at a time.
 */
#include "batch/InterruptWatch.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a pipe; the event loop reads the other end.
int g_pipe[2] = { -1, -1 };
struct sigaction g_previous;

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

InterruptWatch::InterruptWatch(QObject* parent)
    : QObject(parent)
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Empties the pipe, so several presses before the loop runs give one signal; O_NONBLOCK
        // ends the loop instead of hanging.
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) { }
        emit Interrupted();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &g_previous);
}

InterruptWatch::~InterruptWatch()
{
    // No notifier means that the pipe failed and no handler was installed.
    if (!m_notifier)
        return;
    ::sigaction(SIGINT, &g_previous, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
