#include "report/SymbolValueCheck.h"

#include "barcode/BarcodeSymbol.h"
#include "model/Exceptions.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"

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
                throw EBarcodeValue(value, SymbologyMenuName(symbology));
        }
    }
}
