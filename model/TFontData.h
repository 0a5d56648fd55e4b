#pragma once

#include "model/TColor.h"

#include <QFont>
#include <QString>

#include <optional>

// A font as elements and the print report carry it. The height in screen
// pixels is what is stored (negative: a character height); the size in points
// is derived from it with the screen's pixels per inch.
struct TFontData
{
    enum StyleBit { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    QString Name = QStringLiteral("Arial");
    int Height = -13;
    TColor Color = clWindowText;
    int Charset = 1; // DEFAULT_CHARSET
    int Style = 0;   // StyleBit flags
    int Pitch = 0;   // fpDefault

    int Size() const;
    // Sets the height for a size, held to the 32-bit range.
    void SetSize(int points);
    // The height a size gives, or nothing when it does not fit in 32 bits.
    static std::optional<int> HeightForSize(int points);

    // The font for drawing, sized in points so that it scales to any device.
    QFont ToQFont() const;

    bool operator==(const TFontData&) const = default;
};
