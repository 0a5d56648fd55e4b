#include "editor/TFontData.h"

#include "editor/ScreenMetrics.h"

#include <cmath>

namespace {
// a × b / c rounded half away from zero, as the platform's MulDiv.
int mulDiv(int a, int b, int c)
{
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
} // namespace

int TFontData::Size() const
{
    return -mulDiv(Height, 72, ScreenPixelsPerInch());
}

void TFontData::SetSize(int points)
{
    Height = -mulDiv(points, ScreenPixelsPerInch(), 72);
}

QFont TFontData::ToQFont() const
{
    QFont font(Name);
    // A positive height includes the internal leading; treat both as points
    // from the pixel height at the screen's resolution.
    font.setPointSizeF(std::abs(Height) * 72.0 / ScreenPixelsPerInch());
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}
