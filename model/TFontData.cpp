#include "model/TFontData.h"

#include "model/ScreenMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// a × b / c rounded half away from zero, as the platform's MulDiv; in 64 bits
// so that no 32-bit operand can overflow it.
qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    return std::llround(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
}

bool fitsInt(qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

int saturated(qint64 v)
{
    return static_cast<int>(std::clamp<qint64>(
        v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

int TFontData::Size() const
{
    return saturated(-mulDiv(Height, 72, ScreenPixelsPerInch()));
}

std::optional<int> TFontData::HeightForSize(int points)
{
    const qint64 height = -mulDiv(points, ScreenPixelsPerInch(), 72);
    if (!fitsInt(height))
        return std::nullopt;
    return static_cast<int>(height);
}

void TFontData::SetSize(int points)
{
    Height = saturated(-mulDiv(points, ScreenPixelsPerInch(), 72));
}

QFont TFontData::ToQFont() const
{
    QFont font(Name);
    // A positive height includes the internal leading; treat both as points
    // from the pixel height at the screen's resolution.
    font.setPointSizeF(std::abs(static_cast<double>(Height)) * 72.0 / ScreenPixelsPerInch());
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}
