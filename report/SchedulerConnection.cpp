#include "report/SchedulerConnection.h"

#include <cups/cups.h>

namespace {
// How often a waiting request looks at the clock and the cancel flag.
constexpr double kPollSeconds = 0.2;
}

SchedulerConnection::SchedulerConnection(const std::atomic<bool>* cancel)
    : m_cancel(cancel)
{
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, TimeoutMs,
        nullptr);
    if (!m_http)
        return;
    m_silence.start();
    m_lastActivity = httpGetActivity(m_http);
    httpSetTimeout(m_http, kPollSeconds, &SchedulerConnection::onWait, this);
}

SchedulerConnection::~SchedulerConnection()
{
    if (m_http)
        httpClose(m_http);
}

int SchedulerConnection::onWait(http_t* http, void* data)
{
    // 1 waits on, 0 fails the request in progress.
    auto* self = static_cast<SchedulerConnection*>(data);
    if (self->Interrupted())
        return 0;
    if (self->m_cancel && self->m_cancel->load()) {
        self->m_cancelled = true;
        return 0;
    }
    // Any byte either way since the last look restarts the silence.
    const time_t activity = httpGetActivity(http);
    if (activity != self->m_lastActivity) {
        self->m_lastActivity = activity;
        self->m_silence.restart();
    }
    if (self->m_silence.hasExpired(TimeoutMs)) {
        self->m_timedOut = true;
        return 0;
    }
    return 1;
}

QString SchedulerConnection::InterruptionText() const
{
    if (m_cancelled)
        return QStringLiteral("the request to the print scheduler was abandoned");
    return QStringLiteral("the print scheduler did not answer within %1 seconds").arg(TimeoutMs / 1000);
}
