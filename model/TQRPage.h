#pragma once

#include <QString>

#include <array>
#include <optional>

// Paper sizes by the report component's codes; the names are those a layout
// file spells.
enum class TQRPaperSize : int {
    Default = 0, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive,
    A3 = 8, A4 = 9, A4Small, A5, B4, B5, Folio, Quarto, qr10X14, qr11X17, Note,
    Env9, Env10, Env11, Env12, Env14, CSheet, DSheet, ESheet,
    Custom = 27
};
constexpr int TQRPaperSizeCount = 28;
QString PaperSizeName(TQRPaperSize size);
std::optional<TQRPaperSize> PaperSizeFromName(const QString& name);

enum class TPrinterOrientation : int { poPortrait = 0, poLandscape = 1 };

// The page settings of a report: paper size, orientation and the seven page
// values in tenths of a millimetre. A named paper size fixes width and length
// (swapped in landscape); Width and Length can only be written while Custom.
class TQRPage
{
public:
    enum ValueIndex { BottomMargin = 0, LengthValue, TopMargin, WidthValue, LeftMargin, RightMargin, ColumnSpace };

    TQRPaperSize PaperSize() const { return m_paperSize; }
    void SetPaperSize(TQRPaperSize size);

    TPrinterOrientation Orientation() const { return m_orientation; }
    // Re-applies a named paper size, so a named page swaps width and length
    // while a custom (or unlisted) one keeps them.
    void SetOrientation(TPrinterOrientation orientation);

    // Millimetres; writes are ignored unless the paper size is Custom.
    double Width() const { return m_values[WidthValue] / 10.0; }
    double Length() const { return m_values[LengthValue] / 10.0; }
    void SetWidth(double mm);
    void SetLength(double mm);

    // The pixel size of the page at zoom 100 on this screen.
    int PixelWidth() const;
    int PixelHeight() const;
    // Setting a pixel size recomputes the millimetre size, only while Custom.
    void SetPixelWidth(int pixels);
    void SetPixelHeight(int pixels);

    // Raw access for layout files, which set all seven values directly.
    const std::array<double, 7>& Values() const { return m_values; }
    void SetValues(const std::array<double, 7>& values) { m_values = values; }
    double Value(int index) const { return m_values.at(index); }
    void SetValue(int index, double tenthsOfMm) { m_values.at(index) = tenthsOfMm; }

    int Columns() const { return m_columns; }
    void SetColumns(int columns) { m_columns = columns; }

    bool operator==(const TQRPage&) const = default;

private:
    void applyNamedSize();

    TQRPaperSize m_paperSize = TQRPaperSize::A4;
    TPrinterOrientation m_orientation = TPrinterOrientation::poPortrait;
    std::array<double, 7> m_values{0, 2970, 0, 2100, 0, 0, 0};
    int m_columns = 1;
};
