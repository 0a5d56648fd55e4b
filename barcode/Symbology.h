#pragma once

#include <QString>
#include <array>

// The symbols an element can print its value as. An element is one when its
// font name is the symbology's font name; any other name is text.
enum class Symbology { None, Code128, Code39, Interleaved2of5, Qr, DataMatrix };

inline constexpr std::array<Symbology, 5> AllSymbologies { Symbology::Code128, Symbology::Code39,
    Symbology::Interleaved2of5, Symbology::Qr, Symbology::DataMatrix };

// None for a font name that is no symbology's.
Symbology SymbologyOfFont(const QString& fontName);
// 'Штрихкод Code 128' and so on; empty for None.
QString SymbologyFontName(Symbology symbology);
// The menu item's name, also the name messages use: "Code 128", "QR-код".
QString SymbologyMenuName(Symbology symbology);
// Codes of one row of bars carry the value in text under them.
bool IsLinear(Symbology symbology);
