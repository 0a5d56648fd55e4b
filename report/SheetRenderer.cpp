/*
 * Turns a report into a PDF in two steps. Prepare reads the layout, the positioned texts and the
 * cell values out of the report into a SheetRun; Render then works from that run alone and doesn't
 * touch the report or its table. Render first offers the run to the compact writer and falls back
 * to QPdfWriter, painting through SheetPainter, when that writer doesn't support it. Failures in
 * Render come back as text, and an empty string means success.
 */
#include "report/SheetRenderer.h"

#include "barcode/Symbology.h"
#include "model/ScreenMetrics.h"
#include "model/TColor.h"
#include "pdf/PdfSheetWriter.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/SheetPainter.h"

#include <QPainter>
#include <QPdfWriter>
#include <exception>

namespace {
// Fine enough that a pixel position lands within a hundredth of a millimetre.
constexpr int kResolution = SheetPainter::SubstituteResolution;

// A missing or inactive table, or one whose count throws, gives 0, so the page range comes out
// empty instead of the error reaching the caller.
int rowCount(const PrintReport& report)
{
    if (!report.DataSet || !report.DataSet->Active())
        return 0;
    try {
        return report.DataSet->RecordCount();
    } catch (const std::exception&) {
        return 0;
    }
}
} // namespace

QPageLayout SheetRenderer::SheetLayout(const PrintReport& report)
{
    const TQRPage& page = report.Page;
    const QMarginsF none(0, 0, 0, 0);
    if (page.PaperSize() == TQRPaperSize::A4 || page.PaperSize() == TQRPaperSize::A3) {
        const auto id = page.PaperSize() == TQRPaperSize::A4 ? QPageSize::A4 : QPageSize::A3;
        const auto orientation = page.Orientation() == TPrinterOrientation::poLandscape
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
        return QPageLayout(QPageSize(id), orientation, none, QPageLayout::Millimeter);
    }
    // A custom page keeps its width and length whatever the orientation says,
    // so the sheet is taken as it is drawn on screen. ExactMatch keeps Qt from
    // snapping it to a nearby standard size.
    const QPageSize size(QSizeF(page.Width(), page.Length()), QPageSize::Millimeter, QString(),
        QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, none, QPageLayout::Millimeter);
}

std::pair<int, int> SheetRenderer::PageRange(const PrintReport& report)
{
    // With 25 rows and both bounds 0 this gives {1, 25}; FirstPage 30 gives {30, 25}, which
    // callers read as empty because first exceeds last.
    const int rows = rowCount(report);
    const int first = qMax(report.PrinterSettings.FirstPage, 1);
    const int last
        = report.PrinterSettings.LastPage > 0 ? qMin(report.PrinterSettings.LastPage, rows) : rows;
    return { first, last };
}

SheetRun SheetRenderer::Prepare(const PrintReport& report, int first, int last)
{
    SheetRun run;
    run.Layout = SheetLayout(report);
    run.Title = report.ReportTitle;
    // Controls are placed in screen pixels: at 96 pixels per inch, a Left of 48 becomes 12.7 mm.
    const double mmPerPixel = 25.4 / ScreenPixelsPerInch();
    std::vector<int> columns;
    for (const TQRDBText& control : report.QRBand.Controls) {
        const int column = report.DataSet ? report.DataSet->ColumnIndex(control.DataField) : -1;
        if (column < 0)
            continue; // a text bound to no column prints nothing
        SheetRun::Text text { control.Left * mmPerPixel, control.Top * mmPerPixel,
            control.Font.ToQFont(), ColorToQColor(control.Font.Color) };
        text.Symbol = SymbologyOfFont(control.Font.Name);
        text.Points = control.Font.Size();
        text.Angle = control.Angle;
        run.Texts.push_back(std::move(text));
        // Grows in step with run.Texts, skipped controls included in neither, so cell k of each
        // row belongs to text k. Painting relies on that pairing.
        columns.push_back(column);
    }
    const int rows = rowCount(report);
    first = qMax(first, 1);
    last = qMin(last, rows);
    // The run returned here still has its layout, title and texts, but no rows.
    if (first > last)
        return run;
    run.Rows.reserve(last - first + 1);
    // Pages count from 1 and table rows from 0: pages 11 to 20 read rows 10 to 19.
    for (int row = first - 1; row < last; ++row) {
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(columns.size()));
        for (int column : columns)
            cells.append(report.DataSet->Cell(row, column));
        run.Rows.push_back(std::move(cells));
    }
    return run;
}

QString SheetRenderer::Render(const SheetRun& run, QIODevice* device,
    const std::atomic<bool>* cancel, const std::function<void(int, int)>& progress)
{
    if (!run.Layout.isValid())
        return QStringLiteral("Invalid page size");
    PdfSheetWriter compact(run);
    if (compact.Supported())
        return compact.Write(device, cancel, progress);

    // Faces without TrueType outlines (CFF, Type 1) and characters missing
    // from the chosen face: Qt's writer substitutes fonts as the screen does.
    QPdfWriter writer(device);
    writer.setResolution(kResolution);
    writer.setTitle(run.Title);
    writer.setCreator(QStringLiteral("Zifferon"));
    if (!writer.setPageLayout(run.Layout))
        return QStringLiteral("Invalid page size");

    // Declared after the writer, so on an early return the painter is destroyed before the device
    // it paints on.
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("Cannot start the print document");
    // Fonts and their metrics are the same on every sheet: measure once.
    const std::vector<double> ascents = SheetPainter::SubstituteAscents(run.Texts, &writer);

    const int total = static_cast<int>(run.Rows.size());
    for (int i = 0; i < total; ++i) {
        // Relaxed order is enough because the flag guards no other data; a cancel takes effect
        // before the next sheet, not within one.
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            painter.end();
            return QStringLiteral("Printing was abandoned");
        }
        // Beginning the painter already opened the first sheet, so a new page is asked for only
        // from the second on.
        if (i > 0 && !writer.newPage()) {
            painter.end();
            return QStringLiteral("Cannot start a new sheet");
        }
        SheetPainter::PaintSubstituted(painter, run.Texts, run.Rows[i], ascents);
        if (progress)
            progress(i + 1, total);
    }
    if (!painter.end())
        return QStringLiteral("Cannot finish the print document");
    return {};
}
