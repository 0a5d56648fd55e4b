#pragma once

#include "barcode/Symbology.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

// A value as the shapes of its symbol, in units of half a module with y
// pointing down and (0, 0) at the top-left corner of the symbol's box, which
// holds the quiet zones and, under a linear code, the value as text. Bars of
// one row that touch are one rectangle, so a sheet carries few shapes.
struct BarcodeSymbol
{
    struct Caption
    {
        QString Text;
        double CenterX = 0; // the middle of the text
        double Baseline = 0;
        double Size = 0; // the font's size, in the same units
    };

    double UnitMm = 0; // one unit in millimetres
    QSizeF Size; // the box, in units
    std::vector<QRectF> Bars;
    std::vector<Caption> Captions;

    QSizeF SizeMm() const { return Size * UnitMm; }
};

// The narrowest bar or the side of a square: the element's size in points
// over 30, in millimetres (size 10 gives 0.33 mm).
double BarcodeModuleMm(double points);

// Linear codes' bars stand this many modules high, the text under them added.
inline constexpr int BarcodeBarModules = 15;

// The face the text under a linear code is set in.
QString BarcodeTextFamily();

// The symbol of value, or nothing when the symbology cannot carry it (or the
// value is empty: nothing is printed then).
std::optional<BarcodeSymbol> EncodeBarcode(
    Symbology symbology, const QString& value, double points);

// Whether the symbology can carry value; true for an empty one.
bool BarcodeCarries(Symbology symbology, const QString& value);
