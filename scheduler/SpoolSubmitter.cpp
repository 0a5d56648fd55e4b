#include "scheduler/SpoolSubmitter.h"

#include "scheduler/SchedulerConnection.h"

#include <QFile>
#include <cups/cups.h>

namespace {

// One Print-Job request carrying the file: cupsPrintFile2 asks the scheduler
// for the queue twice, each answer a thousand attributes, before it creates
// the job and sends the document in two more requests. 0 when the scheduler
// knows no such queue, -1 when it refused the job or did not answer.
int printJob(http_t* http, const QByteArray& queue, const QByteArray& file, const QByteArray& title,
    int count, cups_option_t* options)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
        "/printers/%s", queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
        "application/pdf");
    cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    const QByteArray resource = "/printers/" + queue;
    ipp_t* response = cupsDoFileRequest(http, request, resource.constData(), file.constData());
    const ipp_status_t status = cupsLastError();
    int job = -1;
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        job = 0;
    } else if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
        job = id ? ippGetInteger(id, 0) : -1;
    }
    ippDelete(response);
    return job;
}

} // namespace

int SpoolSubmitter::Submit(const QString& printer, const QString& file, const QString& title,
    int copies, const QString& media, QString* error, const std::atomic<bool>* cancel)
{
    cups_option_t* options = nullptr;
    int count = 0;
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    // Without it the queue prints on its default paper and cuts a larger sheet.
    if (!media.isEmpty())
        count = cupsAddOption("media", media.toUtf8().constData(), count, &options);
    // Printer instances ("name/instance") are addressed by the queue name.
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray path = QFile::encodeName(file);
    const QByteArray name = title.toUtf8();
    SchedulerConnection connection(cancel);
    int job = 0;
    if (connection.Http()) {
        job = printJob(connection.Http(), queue, path, name, count, options);
        // A printer the scheduler only found on the network gets its queue
        // made on first use, which only libcups' own path does.
        if (job == 0 && !connection.Interrupted())
            job = cupsPrintFile2(connection.Http(), queue.constData(), path.constData(),
                name.constData(), count, options);
    }
    cupsFreeOptions(count, options);
    if (job <= 0 && error) {
        const QString reason = connection.Interrupted() ? connection.InterruptionText()
                                                        : QString::fromUtf8(cupsLastErrorString());
        *error = QStringLiteral("The job \"%1\" was not accepted by %2: %3")
                     .arg(title, printer, reason);
    }
    return job > 0 ? job : 0;
}
