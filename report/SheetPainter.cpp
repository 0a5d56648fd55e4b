/*
 * Paints single sheets of a prepared run on a painter measured in millimetres. The constructor
 * chooses one of two ways: the compact PDF writer paints the sheet when it supports the run,
 * otherwise texts and barcode symbols are drawn here through Qt. The second way works in units of
 * SubstituteResolution per inch, with ascents measured once on a PDF writer and fonts resized for
 * the painter's device.
 */
#include "report/SheetPainter.h"

#include "barcode/BarcodeSymbol.h"
#include "model/ElementTurn.h"
#include "pdf/PdfSheetWriter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <cmath>
#include <optional>

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;
// The size the text under a symbol is outlined at before it is scaled.
constexpr int kCaptionPixels = 100;
} // namespace

SheetPainter::SheetPainter(const SheetRun& run)
    : m_run(run)
    , m_compact(std::make_unique<PdfSheetWriter>(run))
{
    if (m_compact->Supported())
        return;
    // A null m_compact is what sends Paint down the substitute path.
    m_compact.reset();
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    // Used only for measuring: it gives font metrics at SubstituteResolution, and the buffer takes
    // whatever it writes.
    QPdfWriter writer(&nowhere);
    writer.setResolution(SubstituteResolution);
    m_ascents = SubstituteAscents(run.Texts, &writer);
}

SheetPainter::~SheetPainter() = default;

QSizeF SheetPainter::SheetSizeMm() const
{
    return m_run.Layout.fullRect(QPageLayout::Millimeter).size();
}

void SheetPainter::Paint(QPainter& painter, int row)
{
    if (row < 0 || row >= SheetCount())
        return;
    if (m_compact) {
        painter.save();
        // The compact writer draws in points, so 72 of its units must cover 25.4 mm.
        painter.scale(1 / kPointsPerMm, 1 / kPointsPerMm);
        m_compact->Paint(painter, row);
        painter.restore();
        return;
    }
    // The fonts are sized for the writer's resolution; a painter converts
    // points by its own device's, so they are resized to land the same.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : SubstituteResolution;
    if (dpi != m_screenDpi) {
        // Starts again from the run's own fonts, so that a change of device does not scale sizes
        // already scaled. A 10 pt font takes 10 * dpi / 72 units on the device; the factor turns
        // that into 10 * SubstituteResolution / 72.
        m_screenTexts = m_run.Texts;
        for (SheetRun::Text& text : m_screenTexts) {
            // pointSizeF is -1 for a font whose size was set in pixels.
            if (text.Font.pointSizeF() > 0)
                text.Font.setPointSizeF(text.Font.pointSizeF() * SubstituteResolution / dpi);
            else
                text.Font.setPixelSize(text.Font.pixelSize() * SubstituteResolution / dpi);
        }
        m_screenDpi = dpi;
    }
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(25.4 / SubstituteResolution, 25.4 / SubstituteResolution);
    PaintSubstituted(painter, m_screenTexts, m_run.Rows[static_cast<std::size_t>(row)], m_ascents);
    painter.restore();
}

std::vector<double> SheetPainter::SubstituteAscents(
    const std::vector<SheetRun::Text>& texts, QPaintDevice* device)
{
    std::vector<double> ascents;
    ascents.reserve(texts.size());
    for (const SheetRun::Text& text : texts)
        ascents.push_back(QFontMetricsF(text.Font, device).ascent());
    return ascents;
}

void SheetPainter::PaintSubstituted(QPainter& painter, const std::vector<SheetRun::Text>& texts,
    const QStringList& cells, const std::vector<double>& ascents)
{
    const double unitsPerMm = SubstituteResolution / 25.4;
    // texts, cells and ascents are read by the same index, so the last two need an entry for each
    // text.
    for (size_t k = 0; k < texts.size(); ++k) {
        const QString& value = cells[static_cast<qsizetype>(k)];
        if (value.isEmpty())
            continue;
        const SheetRun::Text& text = texts[k];
        if (text.Symbol != Symbology::None) {
            if (const std::optional<BarcodeSymbol> symbol
                = EncodeBarcode(text.Symbol, value, text.Points)) {
                // QTransform products apply from left to right: the box is turned in millimetres,
                // moved to its place, then scaled to device units.
                PaintSymbol(painter, *symbol, text,
                    TurnedBox(symbol->SizeMm(), text.Angle)
                        * QTransform::fromTranslate(text.XMm, text.YMm)
                        * QTransform::fromScale(unitsPerMm, unitsPerMm));
            }
            // Also reached when the value cannot be encoded: nothing is drawn then, not even the
            // value as plain text.
            continue;
        }
        painter.setFont(text.Font);
        painter.setPen(text.Color);
        // The remainder makes full turns such as 360 or -360 count as upright.
        if (std::fmod(text.Angle, 360.0) != 0) {
            // Drawn upright in its own box, which turns onto the sheet.
            const QFontMetricsF metrics(text.Font, painter.device());
            const QSizeF box(
                metrics.horizontalAdvance(value), metrics.ascent() + metrics.descent());
            painter.save();
            // The text is measured in device units but turned and placed in millimetres, hence the
            // scaling down first and up again last. The final true combines this with the
            // painter's present transform instead of replacing it.
            painter.setTransform(QTransform::fromScale(1 / unitsPerMm, 1 / unitsPerMm)
                    * TurnedBox(box / unitsPerMm, text.Angle)
                    * QTransform::fromTranslate(text.XMm, text.YMm)
                    * QTransform::fromScale(unitsPerMm, unitsPerMm),
                true);
            painter.drawText(QPointF(0, metrics.ascent()), value);
            painter.restore();
            continue;
        }
        // The element's position is the top-left of its text; drawText wants the baseline.
        painter.drawText(QPointF(text.XMm * unitsPerMm, text.YMm * unitsPerMm + ascents[k]), value);
    }
}

// Works in the symbol's own units, UnitMm millimetres each, and maps them through boxToDevice. The
// painter's state is restored at the end, so the next text is unaffected.
void SheetPainter::PaintSymbol(QPainter& painter, const BarcodeSymbol& symbol,
    const SheetRun::Text& text, const QTransform& boxToDevice)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(
        QTransform::fromScale(symbol.UnitMm, symbol.UnitMm) * boxToDevice, true);
    QPainterPath bars;
    // With the default odd-even rule, areas where bars overlap would be left unfilled.
    bars.setFillRule(Qt::WindingFill);
    for (const QRectF& bar : symbol.Bars)
        bars.addRect(bar);
    painter.fillPath(bars, text.Color);
    if (!symbol.Captions.empty()) {
        QFont face(BarcodeTextFamily());
        face.setPixelSize(kCaptionPixels);
        // Captions are filled as glyph outlines, so their size follows the symbol's transform and
        // not the device's font resolution.
        const QRawFont raw = QRawFont::fromFont(face);
        for (const BarcodeSymbol::Caption& caption : symbol.Captions) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(caption.Text);
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
            QPainterPath outline;
            QPointF pen;
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                outline.addPath(raw.pathForGlyph(glyphs[g]).translated(pen));
                // value gives a zero advance if the list is shorter than the glyphs. After the
                // loop pen.x() is the width of the whole caption.
                pen += advances.value(g);
            }
            // A caption of size 8 gives 0.08; an outline 300 wide becomes 24 and starts 12 left of
            // CenterX, so it is centred.
            const double scale = caption.Size / kCaptionPixels;
            painter.fillPath(QTransform(scale, 0, 0, scale, caption.CenterX - pen.x() * scale / 2,
                                 caption.Baseline)
                                 .map(outline),
                text.Color);
        }
    }
    painter.restore();
}
