/*
 * Exports a report's page range as one PDF, moved by a printer shift where one is given. The value
 * check, the preparation and the shift refusal come before the output file is opened, so a report
 * refused there never touches path. Errors returned by opening, rendering or committing go through
 * fail.
 */
#include "report/PdfExport.h"

#include "model/Exceptions.h"
#include "layout_files/OutputFile.h"
#include "printing/PrintReport.h"
#include "report/SheetRenderer.h"
#include "report/SheetShift.h"
#include "report/SymbolValueCheck.h"

#include <QDir>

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
    ExportPdf(report, path, PrinterShift(), QString(), std::move(progress));
}

void ExportPdf(const PrintReport& report, const QString& path, const PrinterShift& shift,
    const QString& printer, std::function<void(int, int)> progress)
{
    CheckSymbolValues(report);
    const auto [first, last] = SheetRenderer::PageRange(report);
    SheetRun run = SheetRenderer::Prepare(report, first, last);
    // Must see the run before Apply moves it, because the shift is passed separately and would
    // otherwise count twice.
    if (const QString refusal = SheetShift::OffSheetRefusal(run, shift, printer); !refusal.isEmpty())
        throw EPrinterError(refusal);
    SheetShift::Apply(run, shift);
    OutputFile file(path);
    if (!file.Open())
        fail(path, file.ErrorString());
    const QString error = SheetRenderer::Render(run, file.Device(), nullptr, progress);
    if (!error.isEmpty()) {
        file.Cancel();
        fail(path, error);
    }
    if (!file.Commit())
        fail(path, file.ErrorString());
}
