/*
 * Renders the report's page range into a QSaveFile, which gives the PDF its final name only on
 * commit. The range and the sheets are prepared before the file is opened, so an exception there
 * leaves nothing on disk.
 */
#include "printing/report/PdfExport.h"

#include "editor/Exceptions.h"
#include "printing/PrintReport.h"
#include "printing/report/SheetRenderer.h"

#include <QDir>
#include <QSaveFile>

namespace {
[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), reason));
}
} // namespace

void ExportPdf(
    const PrintReport& report, const QString& path, std::function<void(int, int)> progress)
{
    const auto [first, last] = SheetRenderer::PageRange(report);
    const SheetRun run = SheetRenderer::Prepare(report, first, last);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    const QString error = SheetRenderer::Render(run, &file, nullptr, progress);
    if (!error.isEmpty()) {
        // Drops the partly written PDF, so that it never takes the place of a file at path.
        file.cancelWriting();
        fail(path, error);
    }
    if (!file.commit())
        fail(path, file.errorString());
}
