/*
 * Links each symbology but None to the font name that marks an element as a barcode and to its
 * menu name, through one table searched in both directions.
 */
#include "barcode/Symbology.h"

namespace {
struct Names
{
    Symbology symbology;
    const char16_t* font;
    const char16_t* menu;
};

// Lookups go by content, not by position, so rows may stand in any order; a symbology without a
// row gets empty names.
constexpr Names kNames[] {
    { Symbology::Code128, u"Штрихкод Code 128", u"Code 128" },
    { Symbology::Code39, u"Штрихкод Code 39", u"Code 39" },
    { Symbology::Interleaved2of5, u"Штрихкод ITF", u"2 из 5 чередующийся" },
    { Symbology::Qr, u"Штрихкод QR", u"QR-код" },
    { Symbology::DataMatrix, u"Штрихкод Data Matrix", u"Data Matrix" },
};

const Names* namesOf(Symbology symbology)
{
    for (const Names& names : kNames) {
        if (names.symbology == symbology)
            return &names;
    }
    return nullptr;
}
} // namespace

Symbology SymbologyOfFont(const QString& fontName)
{
    for (const Names& names : kNames) {
        // The match is exact, case included: "штрихкод QR" gives None.
        if (fontName == QStringView(names.font))
            return names.symbology;
    }
    return Symbology::None;
}

QString SymbologyFontName(Symbology symbology)
{
    const Names* names = namesOf(symbology);
    return names ? QString::fromUtf16(names->font) : QString();
}

QString SymbologyMenuName(Symbology symbology)
{
    const Names* names = namesOf(symbology);
    return names ? QString::fromUtf16(names->menu) : QString();
}

bool IsLinear(Symbology symbology)
{
    return symbology == Symbology::Code128 || symbology == Symbology::Code39
        || symbology == Symbology::Interleaved2of5;
}
