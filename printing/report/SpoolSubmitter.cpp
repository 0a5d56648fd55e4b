#include "printing/report/SpoolSubmitter.h"

#include <QFile>
#include <cups/cups.h>

int SpoolSubmitter::Submit(const QString& printer, const QString& file, const QString& title,
    int copies, const QString& media, QString* error)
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
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(),
        QFile::encodeName(file).constData(), title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0 && error) {
        *error = QStringLiteral("The job \"%1\" was not accepted by %2: %3")
                     .arg(title, printer, QString::fromUtf8(cupsLastErrorString()));
    }
    return job > 0 ? job : 0;
}
