/*
 * Asks CUPS over IPP how jobs and queues stand, blocking the calling thread for one request at a
 * time. Ask and AskPrinters take the same path: open a connection tied to the caller's cancel
 * flag, send, then either return the reason in Error with Answered still false, or set Answered
 * and read the response. IPP delivers a flat list of attributes in which a nameless one separates
 * two objects, so both readers collect values into one struct and store it at each separator and
 * once more at the end.
 */
#include "scheduler/JobQuery.h"

#include "scheduler/SchedulerConnection.h"

#include <algorithm>
#include <cups/cups.h>
#include <iterator>

namespace {

// Atomic because queries may run on several threads. It counts requests attempted on an open
// connection, including those that then fail.
std::atomic<long long> g_requests { 0 };

// ReadJobs picks these out by name; a new field needs an entry here and a branch there.
const char* const kWanted[] = { "job-id", "job-state", "job-printer-state-message",
    "job-media-sheets-completed", "time-at-completed", "date-time-at-completed" };

// Ownership passes to cupsDoRequest, which frees the request whatever the outcome.
ipp_t* NewRequest(const std::vector<int>& jobIds)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    // The URI names the scheduler itself and no single queue, so jobs on different queues fit in
    // one request.
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // Exactly our jobs, whatever else the scheduler keeps.
    ippAddIntegers(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-ids",
        static_cast<int>(jobIds.size()), jobIds.data());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    return request;
}

void ReadJobs(ipp_t* response, const std::vector<int>& jobIds, std::vector<JobQuery::Status>& out)
{
    JobQuery::Status status;
    // Drops a group without a job id, such as the operation attributes ahead of the first job, and
    // any job not asked for. The reset keeps one job's values from leaking into the next.
    auto flush = [&] {
        if (status.JobId > 0
            && std::find(jobIds.begin(), jobIds.end(), status.JobId) != jobIds.end())
            out.push_back(status);
        status = JobQuery::Status();
    };
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr;
         attr = ippNextAttribute(response)) {
        const char* name = ippGetName(attr);
        if (!name) { // the separator between two jobs
            flush();
            continue;
        }
        if (ippGetGroupTag(attr) != IPP_TAG_JOB)
            continue;
        const QByteArray key(name);
        if (key == "job-id") {
            status.JobId = ippGetInteger(attr, 0);
        } else if (key == "job-state") {
            // The plain cast requires JobRecord::State to use the IPP job-state numbers, for
            // instance 5 for processing and 9 for completed.
            status.State = static_cast<JobRecord::State>(ippGetInteger(attr, 0));
        } else if (key == "job-printer-state-message") {
            status.Reason = QString::fromUtf8(ippGetString(attr, 0, nullptr)).trimmed();
        } else if (key == "job-media-sheets-completed") {
            status.SheetsCompleted = ippGetInteger(attr, 0);
        } else if (key == "time-at-completed") {
            // Seconds since the epoch at CUPS; no-value while the job runs.
            if (ippGetValueTag(attr) == IPP_TAG_INTEGER && ippGetInteger(attr, 0) > 0)
                status.Completed = QDateTime::fromSecsSinceEpoch(ippGetInteger(attr, 0));
        } else if (key == "date-time-at-completed") {
            // Only a fallback: time-at-completed wins in either order, since its branch overwrites
            // and this one fills a gap.
            if (ippGetValueTag(attr) == IPP_TAG_DATE && !status.Completed.isValid()) {
                const time_t at = ippDateToTime(ippGetDate(attr, 0));
                if (at > 0)
                    status.Completed = QDateTime::fromSecsSinceEpoch(at);
            }
        }
    }
    // No separator follows the last job, which would be lost without this call.
    flush();
}

} // namespace

JobQuery::Answer JobQuery::Ask(const std::vector<int>& jobIds, const std::atomic<bool>* cancel)
{
    Answer answer;
    // With no ids there is nothing to learn, so this counts as answered without opening a
    // connection.
    if (jobIds.empty()) {
        answer.Answered = true;
        return answer;
    }
    SchedulerConnection connection(cancel);
    if (!connection.Http()) {
        answer.Error = QStringLiteral("the print scheduler cannot be reached");
        return answer;
    }
    ++g_requests;
    ipp_t* response = cupsDoRequest(connection.Http(), NewRequest(jobIds), "/");
    // Checked before the response is looked at, so that a request cut short reports the
    // interruption.
    if (connection.Interrupted()) {
        ippDelete(response);
        answer.Error = connection.InterruptionText();
        return answer;
    }
    // IPP success codes lie at or below this constant; those above are redirections and errors.
    if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // The text is made from the response, so it has to come before the delete.
        answer.Error = connection.FailureText(response);
        ippDelete(response);
        return answer;
    }
    answer.Answered = true;
    ReadJobs(response, jobIds, answer.Jobs);
    ippDelete(response);
    return answer;
}

JobQuery::PrinterAnswer JobQuery::AskPrinters(const std::atomic<bool>* cancel)
{
    PrinterAnswer answer;
    SchedulerConnection connection(cancel);
    if (!connection.Http()) {
        answer.Error = QStringLiteral("the print scheduler cannot be reached");
        return answer;
    }
    ++g_requests;
    static const char* const wanted[]
        = { "printer-name", "printer-state", "printer-state-message", "printer-state-reasons" };
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(wanted)), nullptr, wanted);
    ipp_t* response = cupsDoRequest(connection.Http(), request, "/");
    if (connection.Interrupted() || !response
        || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        answer.Error = connection.FailureText(response);
        ippDelete(response);
        return answer;
    }
    answer.Answered = true;
    PrinterStatus printer;
    QStringList reasons;
    // The message is settled here and not while reading, because the reasons may arrive before or
    // after it. Reasons of a queue that is not stopped are discarded.
    auto flush = [&] {
        if (!printer.Name.isEmpty()) {
            // Without a message, what the reasons say beyond the pause itself.
            if (printer.Stopped && printer.Message.isEmpty())
                printer.Message = reasons.join(QStringLiteral(", "));
            answer.Printers.push_back(printer);
        }
        printer = PrinterStatus();
        reasons.clear();
    };
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr;
         attr = ippNextAttribute(response)) {
        const char* name = ippGetName(attr);
        if (!name) {
            flush();
            continue;
        }
        if (ippGetGroupTag(attr) != IPP_TAG_PRINTER)
            continue;
        const QByteArray key(name);
        if (key == "printer-name") {
            printer.Name = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        } else if (key == "printer-state") {
            printer.Stopped = ippGetInteger(attr, 0) == IPP_PSTATE_STOPPED;
        } else if (key == "printer-state-message") {
            printer.Message = QString::fromUtf8(ippGetString(attr, 0, nullptr)).trimmed();
        } else if (key == "printer-state-reasons") {
            // A stopped queue with the reasons "paused" and "media-empty" and no message ends up
            // with the message "media-empty"; with "paused" alone it stays empty.
            for (int i = 0; i < ippGetCount(attr); ++i) {
                const QString reason = QString::fromUtf8(ippGetString(attr, i, nullptr));
                if (reason != QLatin1String("none") && reason != QLatin1String("paused"))
                    reasons << reason;
            }
        }
    }
    flush();
    ippDelete(response);
    return answer;
}

long long JobQuery::RequestsSent()
{
    return g_requests.load();
}
