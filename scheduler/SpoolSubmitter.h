#pragma once

#include <QString>
#include <atomic>

// Hands a finished PDF to the CUPS scheduler as one job. Qt's own print engine
// drops the spooler's answer, so a job refused or never delivered would look
// sent; here the job id proves it arrived.
class SpoolSubmitter
{
public:
    // The job id, or 0 with *error set to the reason. media (empty: the
    // queue's default) names the paper the sheets are drawn for. The
    // submission gives up when the scheduler falls silent, or when cancel
    // (may be null) turns true; the job then counts as not sent.
    static int Submit(const QString& printer, const QString& file, const QString& title, int copies,
        const QString& media, QString* error, const std::atomic<bool>* cancel = nullptr);
};
