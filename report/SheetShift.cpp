#include "report/SheetShift.h"

#include "barcode/BarcodeSymbol.h"
#include "model/ElementTurn.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double kMmPerPoint = 25.4 / 72.0;
// Positions within this of the edge are on it.
constexpr double kEdgeMm = 1e-6;

double pointSize(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
}

// How far box reaches beyond each side of the sheet: left, top, right, bottom.
std::array<double, 4> overshoot(const QRectF& box, const QSizeF& sheet)
{
    return { -box.left(), -box.top(), box.right() - sheet.width(), box.bottom() - sheet.height() };
}
} // namespace

void SheetShift::Apply(SheetRun& run, const PrinterShift& shift)
{
    for (SheetRun::Text& text : run.Texts) {
        text.XMm += shift.RightMm;
        text.YMm += shift.DownMm;
    }
}

QString SheetShift::ShiftText(const PrinterShift& shift)
{
    QStringList parts;
    const auto number = [](double mm) { return QString::number(std::abs(mm), 'f', 1); };
    if (shift.RightMm != 0)
        parts << QStringLiteral("%1 mm %2")
                     .arg(number(shift.RightMm),
                         shift.RightMm > 0 ? QStringLiteral("right") : QStringLiteral("left"));
    if (shift.DownMm != 0)
        parts << QStringLiteral("%1 mm %2")
                     .arg(number(shift.DownMm),
                         shift.DownMm > 0 ? QStringLiteral("down") : QStringLiteral("up"));
    return parts.join(QStringLiteral(", "));
}

QString SheetShift::OffSheetRefusal(
    const SheetRun& run, const PrinterShift& shift, const QString& printer)
{
    if (shift.IsZero() || run.Texts.empty())
        return {};
    const QSizeF sheet = run.Layout.fullRect(QPageLayout::Millimeter).size();
    const ElementBoxes boxes(run);
    for (const QStringList& row : run.Rows) {
        for (std::size_t k = 0; k < run.Texts.size(); ++k) {
            const QString& value = row[static_cast<qsizetype>(k)];
            if (value.isEmpty())
                continue; // nothing is drawn
            const QRectF box = boxes.Box(k, value);
            const auto before = overshoot(box, sheet);
            const auto after = overshoot(box.translated(shift.RightMm, shift.DownMm), sheet);
            for (std::size_t side = 0; side < after.size(); ++side) {
                // An element the layout already lets hang over an edge is the
                // layout's affair; only what the shift pushes further counts.
                if (after[side] > std::max(before[side], 0.0) + kEdgeMm)
                    return QStringLiteral(
                        "Printer %1: a shift of %2 puts the element «%3» off the sheet")
                        .arg(printer, ShiftText(shift), value);
            }
        }
    }
    return {};
}

ElementBoxes::ElementBoxes(const SheetRun& run)
    : m_run(run)
{
    m_faces.reserve(run.Texts.size());
    for (const SheetRun::Text& text : run.Texts) {
        QRawFont face = QRawFont::fromFont(text.Font);
        if (face.isValid())
            face.setPixelSize(pointSize(text.Font));
        m_faces.push_back(face);
    }
}

QRectF ElementBoxes::Box(std::size_t k, const QString& value) const
{
    const SheetRun::Text& text = m_run.Texts[k];
    QSizeF size;
    if (text.Symbol != Symbology::None) {
        // The symbol's box, quiet zones and the text under it included; a
        // value it cannot carry was refused before the run began.
        if (const std::optional<BarcodeSymbol> symbol
            = EncodeBarcode(text.Symbol, value, text.Points))
            size = symbol->SizeMm();
    } else {
        const QRawFont& face = m_faces[k];
        double width = 0;
        double height = 0;
        if (face.isValid()) {
            for (const QPointF& advance :
                face.advancesForGlyphIndexes(face.glyphIndexesForString(value)))
                width += advance.x();
            height = face.ascent() + face.descent();
        } else {
            // No outlines to measure: a generous guess of a digit's width.
            width = 0.6 * pointSize(text.Font) * value.size();
            height = 1.2 * pointSize(text.Font);
        }
        size = QSizeF(width, height) * kMmPerPoint;
    }
    // The position is the top-left corner of what a turned element covers.
    return QRectF(QPointF(text.XMm, text.YMm), TurnedSize(size, text.Angle));
}
