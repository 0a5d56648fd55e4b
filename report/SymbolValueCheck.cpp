#include "report/SymbolValueCheck.h"

#include "barcode/BarcodeSymbol.h"
#include "model/Exceptions.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"

namespace {
// Control characters as a layout file writes them (#10), so that the error
// box and the batch tool's line show the value on one line.
QString oneLine(const QString& value)
{
    QString line;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            line += QLatin1Char('#') + QString::number(c.unicode());
        else
            line += c;
    }
    return line;
}
} // namespace

void CheckSymbolValues(const PrintReport& report)
{
    const TClientDataSet* table = report.DataSet;
    if (!table || !table->Active())
        return;
    for (const TQRDBText& control : report.QRBand.Controls) {
        const Symbology symbology = SymbologyOfFont(control.Font.Name);
        if (symbology == Symbology::None)
            continue;
        const int column = table->ColumnIndex(control.DataField);
        if (column < 0)
            continue;
        const int rows = table->RecordCount();
        for (int row = 0; row < rows; ++row) {
            const QString value = table->Cell(row, column);
            if (!BarcodeCarries(symbology, value))
                throw EBarcodeValue(oneLine(value), SymbologyMenuName(symbology));
        }
    }
}
