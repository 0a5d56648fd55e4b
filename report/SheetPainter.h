#pragma once

#include "pdf/SheetRun.h"

#include <QSizeF>
#include <QTransform>
#include <memory>
#include <vector>

struct BarcodeSymbol;
class PdfSheetWriter;
class QPaintDevice;
class QPainter;

// Paints single sheets of a run on any painter with the drawing the PDF of
// the run carries: the compact writer's own placements and glyph outlines,
// or, for runs that writer leaves to Qt's, the very drawing calls made there.
// Only the sheet asked for is drawn, so any sheet of a long run is as quick
// as the first.
class SheetPainter
{
public:
    explicit SheetPainter(const SheetRun& run);
    ~SheetPainter();
    SheetPainter(const SheetPainter&) = delete;
    SheetPainter& operator=(const SheetPainter&) = delete;

    QSizeF SheetSizeMm() const;
    int SheetCount() const { return static_cast<int>(m_run.Rows.size()); }

    // Paints sheet row (0-based) on a painter whose unit is the millimetre,
    // with the origin at the sheet's top-left corner. Only the values: the
    // paper is the caller's.
    void Paint(QPainter& painter, int row);

    // Qt's writer path: the fonts' resolution and the drawing of one sheet in
    // its units, ascents measured on the device the fonts are sized for.
    static constexpr int SubstituteResolution = 1200;
    static std::vector<double> SubstituteAscents(
        const std::vector<SheetRun::Text>& texts, QPaintDevice* device);
    static void PaintSubstituted(QPainter& painter, const std::vector<SheetRun::Text>& texts,
        const QStringList& cells, const std::vector<double>& ascents);
    // A symbol of a text on the painter, its box mapped by boxToDevice from
    // millimetres; the substituted path's drawing of it.
    static void PaintSymbol(QPainter& painter, const BarcodeSymbol& symbol,
        const SheetRun::Text& text, const QTransform& boxToDevice);

private:
    const SheetRun& m_run;
    std::unique_ptr<PdfSheetWriter> m_compact;
    // For the substituted path, measured once on a writer like Qt's.
    std::vector<double> m_ascents;
    std::vector<SheetRun::Text> m_screenTexts;
    int m_screenDpi = 0;
};
