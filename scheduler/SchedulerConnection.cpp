#include "scheduler/SchedulerConnection.h"

#include <cups/cups.h>

SchedulerConnection::SchedulerConnection(const std::atomic<bool>* cancel)
{
    m_http = httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, TimeoutMs, nullptr);
    if (!m_http)
        return;
    // No libcups timeout: with one, libcups polls the socket before every
    // read, and an answer of a thousand attributes costs three system calls
    // each. The watch keeps the silence and the cancel flag instead.
    m_watched.Http = m_http;
    m_watched.CancelFlag = cancel;
    SchedulerWatch::Add(m_watched, std::chrono::milliseconds(TimeoutMs));
}

SchedulerConnection::~SchedulerConnection()
{
    if (!m_http)
        return;
    SchedulerWatch::Remove(m_watched);
    httpClose(m_http);
}

QString SchedulerConnection::InterruptionText() const
{
    if (m_watched.Cancelled)
        return QStringLiteral("the request to the print scheduler was abandoned");
    return QStringLiteral("the print scheduler did not answer within %1 seconds")
        .arg(TimeoutMs / 1000);
}

QString SchedulerConnection::FailureText(const ipp_t* response) const
{
    if (Interrupted())
        return InterruptionText();
    // No answer libcups could read, or a connection lost halfway through it,
    // leaves an internal error whose text is whatever errno held then:
    // "Success", "No such file or directory".
    if (!response && cupsLastError() == IPP_STATUS_ERROR_INTERNAL)
        return QStringLiteral("the print scheduler's answer cannot be read");
    return QString::fromUtf8(cupsLastErrorString());
}
