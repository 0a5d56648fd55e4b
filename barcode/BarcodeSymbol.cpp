/*
 * Turns a value into drawable rectangles and captions by way of zint. encoded holds the checks and
 * zint settings shared by both entry points: EncodeBarcode goes on to have zint lay the symbol out
 * as vectors and copies them, while BarcodeCarries only asks whether encoding worked. The zint
 * symbol lives in a SymbolPtr, so each return path frees it.
 */
#include "barcode/BarcodeSymbol.h"

#include <memory>
#include <zint.h>

namespace {
// zint symbols must go back through ZBarcode_Delete, which also frees what zint attached to them,
// so plain delete would not do.
struct SymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// None has no zint number; encoded turns it away before asking.
int zintSymbology(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Code128: return BARCODE_CODE128;
    case Symbology::Code39: return BARCODE_CODE39;
    case Symbology::Interleaved2of5: return BARCODE_C25INTER;
    case Symbology::Qr: return BARCODE_QRCODE;
    case Symbology::DataMatrix: return BARCODE_DATAMATRIX;
    case Symbology::None: break;
    }
    return 0;
}

// zint takes lower-case letters into Code 39 as capitals, which would print
// a symbol of another value: only its own characters pass.
bool inCode39Set(const QString& value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        const bool fits = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == ' ' || u == '-'
            || u == '.' || u == '$' || u == '/' || u == '+' || u == '%';
        if (!fits)
            return false;
    }
    return true;
}

SymbolPtr encoded(Symbology symbology, const QString& value)
{
    if (value.isEmpty() || symbology == Symbology::None)
        return nullptr;
    if (symbology == Symbology::Code39 && !inCode39Set(value))
        return nullptr;
    SymbolPtr symbol(ZBarcode_Create());
    if (!symbol)
        return nullptr;
    symbol->symbology = zintSymbology(symbology);
    // Matches the UTF-8 text handed over below.
    symbol->input_mode = UNICODE_MODE;
    // The quiet zones are part of the element's box.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    if (symbology == Symbology::Qr)
        symbol->option_1 = 2; // error correction M
    // Keeps zint from choosing a rectangular size.
    if (symbology == Symbology::DataMatrix)
        symbol->option_3 = DM_SQUARE;
    if (IsLinear(symbology))
        symbol->height = BarcodeBarModules;
    const QByteArray text = value.toUtf8();
    const int result = ZBarcode_Encode(symbol.get(),
        reinterpret_cast<const unsigned char*>(text.constData()), static_cast<int>(text.size()));
    // Results below ZINT_ERROR are warnings, and the symbol is still usable.
    if (result >= ZINT_ERROR)
        return nullptr;
    return symbol;
}

// QChar::isDigit would let other scripts' digits through; only ASCII 0 to 9 count here.
bool plainDigits(const QString& value)
{
    for (const QChar c : value) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}
} // namespace

double BarcodeModuleMm(double points)
{
    return points / 30.0;
}

QString BarcodeTextFamily()
{
    return QStringLiteral("Liberation Sans");
}

std::optional<BarcodeSymbol> EncodeBarcode(
    Symbology symbology, const QString& value, double points)
{
    SymbolPtr symbol = encoded(symbology, value);
    if (!symbol || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;
    // At 12 points a module is 0.4 mm and a unit 0.2 mm, so a box 200 units wide prints 40 mm
    // wide.
    BarcodeSymbol out;
    // zint draws a module two units wide at scale 1.
    out.UnitMm = BarcodeModuleMm(points) / 2.0;
    out.Size = QSizeF(symbol->vector->width, symbol->vector->height);
    // The lists belong to the zint symbol, which is freed on return, so the shapes are copied out.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        // Only dark shapes: the paper is the sheet's own.
        if (r->colour == -1)
            out.Bars.emplace_back(r->x, r->y, r->width, r->height);
    }
    for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next) {
        BarcodeSymbol::Caption caption;
        caption.Text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        caption.CenterX = s->x;
        caption.Baseline = s->y;
        caption.Size = s->fsize;
        out.Captions.push_back(std::move(caption));
    }
    return out;
}

bool BarcodeCarries(Symbology symbology, const QString& value)
{
    if (value.isEmpty() || symbology == Symbology::None)
        return true;
    // Every symbology here carries a short run of digits; the page table's
    // cells hold at most 20 characters.
    if (value.size() <= 20 && plainDigits(value))
        return true;
    // Letters under Interleaved2of5 end here: zint refuses them, and the answer is false.
    return encoded(symbology, value) != nullptr;
}
