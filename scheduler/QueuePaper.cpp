#include "scheduler/QueuePaper.h"

#include "model/Exceptions.h"
#include "model/SheetPaper.h"
#include "scheduler/SchedulerConnection.h"

#include <QSizeF>

#include <cups/cups.h>
#include <cups/pwg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// PWG sizes count hundredths of a millimetre; a size within a millimetre is
// the same paper (inch-based sizes round).
constexpr int kTolerance = 100;

struct Size
{
    int Short = 0;
    int Long = 0;
};

Size normalised(int width, int length)
{
    return { std::min(width, length), std::max(width, length) };
}

bool same(Size a, Size b)
{
    return std::abs(a.Short - b.Short) <= kTolerance && std::abs(a.Long - b.Long) <= kTolerance;
}

// Does the queue's media-supported hold the sheet, as a listed size or within
// its custom range? Either way round: the sheet may be turned.
bool takes(ipp_attribute_t* supported, Size sheet)
{
    Size minimum;
    Size maximum;
    bool hasMinimum = false;
    bool hasMaximum = false;
    for (int i = 0; i < ippGetCount(supported); ++i) {
        const char* name = ippGetString(supported, i, nullptr);
        const pwg_media_t* media = name ? pwgMediaForPWG(name) : nullptr;
        if (!media)
            continue;
        const Size size = normalised(media->width, media->length);
        if (!std::strncmp(name, "custom_min_", 11)) {
            minimum = size;
            hasMinimum = true;
        } else if (!std::strncmp(name, "custom_max_", 11)) {
            maximum = size;
            hasMaximum = true;
        } else if (same(size, sheet)) {
            return true;
        }
    }
    // The range's corners are each side's own bounds; compare side by side.
    return hasMinimum && hasMaximum && sheet.Short + kTolerance >= minimum.Short
        && sheet.Long + kTolerance >= minimum.Long && sheet.Short <= maximum.Short + kTolerance
        && sheet.Long <= maximum.Long + kTolerance;
}

} // namespace

QString QueuePaper::PaperText(const QPageLayout& sheet)
{
    if (const QString name = SheetPaper::StandardSizeName(sheet); !name.isEmpty())
        return name;
    const QSizeF mm = sheet.pageSize().size(QPageSize::Millimeter);
    return QStringLiteral("%1 × %2 mm").arg(mm.width(), 0, 'g', 6).arg(mm.height(), 0, 'g', 6);
}

QString QueuePaper::Refusal(const QString& printer, const QPageLayout& sheet, const std::atomic<bool>* cancel)
{
    SchedulerConnection connection(cancel);
    // A scheduler out of reach: the submission says so in its own words.
    if (!connection.Http())
        return {};
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(connection.Http(), queue.constData(), nullptr);
    cups_dinfo_t* info = dest ? cupsCopyDestInfo(connection.Http(), dest) : nullptr;
    ipp_attribute_t* supported
        = info ? cupsFindDestSupported(connection.Http(), dest, info, CUPS_MEDIA) : nullptr;
    const QSizeF mm = sheet.pageSize().size(QPageSize::Millimeter);
    const Size size = normalised(qRound(mm.width() * 100), qRound(mm.height() * 100));
    const bool refused = supported && !takes(supported, size);
    if (info)
        cupsFreeDestInfo(info);
    if (dest)
        cupsFreeDests(1, dest);
    if (connection.Interrupted())
        throw EPrinterError(
            QStringLiteral("Printer %1 cannot be asked for its paper: %2").arg(printer, connection.InterruptionText()));
    if (!refused)
        return {};
    return QStringLiteral("Printer %1 cannot print on %2 paper").arg(printer, PaperText(sheet));
}
