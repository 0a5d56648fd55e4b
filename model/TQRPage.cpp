/*
 * Keeps a page's paper size, orientation and stored dimensions in step, and turns paper sizes into
 * names and back. A change of size or orientation goes through applyNamedSize, which overwrites
 * width and length only for sizes with known dimensions. The pixel setters convert and then use
 * the millimetre setters, so the Custom check stands in one place.
 */
#include "model/TQRPage.h"

#include "model/ScreenMetrics.h"

#include <utility>

namespace {

// Indexed by the enum's numeric value, so the order must follow TQRPaperSize; an entry too few
// would leave a null pointer at the end.
const char* const kPaperSizeNames[TQRPaperSizeCount] = {
    "Default", "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal", "Statement", "Executive",
    "A3", "A4", "A4Small", "A5", "B4", "B5", "Folio", "Quarto", "qr10X14", "qr11X17", "Note",
    "Env9", "Env10", "Env11", "Env12", "Env14", "CSheet", "DSheet", "ESheet", "Custom",
};

// Portrait width × length in tenths of a millimetre of the sizes we know; the
// others keep whatever dimensions the page had.
std::optional<std::pair<double, double>> namedSize(TQRPaperSize size)
{
    switch (size) {
    case TQRPaperSize::A3: return std::pair{2970.0, 4200.0};
    case TQRPaperSize::A4:
    case TQRPaperSize::A4Small: return std::pair{2100.0, 2970.0};
    case TQRPaperSize::A5: return std::pair{1480.0, 2100.0};
    case TQRPaperSize::B4: return std::pair{2500.0, 3530.0};
    case TQRPaperSize::B5: return std::pair{1820.0, 2570.0};
    case TQRPaperSize::Letter:
    case TQRPaperSize::LetterSmall: return std::pair{2159.0, 2794.0};
    case TQRPaperSize::Legal: return std::pair{2159.0, 3556.0};
    case TQRPaperSize::Executive: return std::pair{1842.0, 2667.0};
    case TQRPaperSize::Tabloid: return std::pair{2794.0, 4318.0};
    case TQRPaperSize::Ledger: return std::pair{4318.0, 2794.0};
    default: return std::nullopt;
    }
}

} // namespace

QString PaperSizeName(TQRPaperSize size)
{
    const int index = static_cast<int>(size);
    // A code outside the table is shown as its number, 40 as "40", which PaperSizeFromName does
    // not read back.
    if (index < 0 || index >= TQRPaperSizeCount)
        return QString::number(index);
    return QString::fromLatin1(kPaperSizeNames[index]);
}

std::optional<TQRPaperSize> PaperSizeFromName(const QString& name)
{
    for (int i = 0; i < TQRPaperSizeCount; ++i) {
        if (name.compare(QLatin1String(kPaperSizeNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TQRPaperSize>(i);
    }
    return std::nullopt;
}

void TQRPage::SetPaperSize(TQRPaperSize size)
{
    m_paperSize = size;
    applyNamedSize();
}

void TQRPage::SetOrientation(TPrinterOrientation orientation)
{
    m_orientation = orientation;
    applyNamedSize();
}

void TQRPage::applyNamedSize()
{
    const auto size = namedSize(m_paperSize);
    if (!size)
        return;
    // Starts from the portrait table, not from the stored values, so setting landscape twice still
    // leaves A4 at 2970 by 2100.
    auto [width, length] = *size;
    if (m_orientation == TPrinterOrientation::poLandscape)
        std::swap(width, length);
    m_values[WidthValue] = width;
    m_values[LengthValue] = length;
}

void TQRPage::SetWidth(double mm)
{
    if (m_paperSize == TQRPaperSize::Custom)
        m_values[WidthValue] = mm * 10.0;
}

void TQRPage::SetLength(double mm)
{
    if (m_paperSize == TQRPaperSize::Custom)
        m_values[LengthValue] = mm * 10.0;
}

int TQRPage::PixelWidth() const
{
    return MillimetresToPixels(Width());
}

int TQRPage::PixelHeight() const
{
    return MillimetresToPixels(Length());
}

void TQRPage::SetPixelWidth(int pixels)
{
    // At 96 pixels per inch 794 becomes 210.08 mm, which PixelWidth turns back into 794; the
    // millimetres need not survive a round trip, the pixels do.
    SetWidth(pixels * 25.4 / ScreenPixelsPerInch());
}

void TQRPage::SetPixelHeight(int pixels)
{
    SetLength(pixels * 25.4 / ScreenPixelsPerInch());
}
