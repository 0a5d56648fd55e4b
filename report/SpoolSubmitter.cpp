/*
 * Hands a finished file to a CUPS queue as one job, with copies and paper size as job options. The
 * connection is built with the caller's cancel flag, and the result is the job id, or 0 with a
 * reason in error if the caller passed one.
 */
#include "report/SpoolSubmitter.h"

#include "report/SchedulerConnection.h"

#include <QFile>
#include <cups/cups.h>

int SpoolSubmitter::Submit(const QString& printer, const QString& file, const QString& title,
    int copies, const QString& media, QString* error, const std::atomic<bool>* cancel)
{
    // cupsAddOption may reallocate this array and returns its new length, so both are carried
    // through each call and freed together, whether or not a connection was made.
    cups_option_t* options = nullptr;
    int count = 0;
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    // Without it the queue prints on its default paper and cuts a larger sheet.
    if (!media.isEmpty())
        count = cupsAddOption("media", media.toUtf8().constData(), count, &options);
    // Printer instances ("name/instance") are addressed by the queue name.
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    SchedulerConnection connection(cancel);
    int job = 0;
    if (connection.Http())
        job = cupsPrintFile2(connection.Http(), queue.constData(), QFile::encodeName(file).constData(),
            title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0 && error) {
        const QString reason = connection.Interrupted() ? connection.InterruptionText()
                                                        : QString::fromUtf8(cupsLastErrorString());
        *error = QStringLiteral("The job \"%1\" was not accepted by %2: %3").arg(title, printer, reason);
    }
    return job > 0 ? job : 0;
}
