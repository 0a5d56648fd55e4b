#include "printing/PrintComposition.h"

#include "model/ElementTurn.h"
#include "printing/CountUp.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"

#include <QStringList>

namespace {

void copySettings(const TQRPage& page, int printerListIndex, int copies, PrintReport& report)
{
    report.PrinterSettings.PrinterListIndex = printerListIndex;
    report.Page.SetPixelHeight(page.PixelHeight());
    report.Page.SetPixelWidth(page.PixelWidth());
    report.Page.SetPaperSize(page.PaperSize());
    // After the paper size, so that a named size takes the page's orientation.
    report.Page.SetOrientation(page.Orientation());
    // The pixel size alone reaches a custom report page only on a later run
    // and only when it changed; copy the millimetres so every run prints on
    // the paper the page shows.
    if (page.PaperSize() == TQRPaperSize::Custom) {
        report.Page.SetWidth(page.Width());
        report.Page.SetLength(page.Length());
    }
    report.PrinterSettings.Copies = copies;
}

QStringList columnNames(int count)
{
    QStringList names;
    names.reserve(count);
    for (int k = 1; k <= count; ++k)
        names.append(QString::number(k));
    return names;
}

// Positions of the columns "1".."N". A missing one is reported by reading it
// by name, at the moment the first read of it would fail.
std::vector<int> columnPositions(const TClientDataSet& table, const QStringList& names)
{
    std::vector<int> positions;
    positions.reserve(names.size());
    for (const QString& name : names)
        positions.push_back(table.ColumnIndex(name));
    return positions;
}

int readable(
    const TClientDataSet& table, const QStringList& names, const std::vector<int>& positions, int k)
{
    if (positions[k] < 0)
        (void)table.Field(names[k]); // throws "Field '<name>' not found"
    return positions[k];
}

void countUpPages(TClientDataSet& table, int pageCount)
{
    const int columnCount = table.FieldCount();
    const QStringList names = columnNames(columnCount);
    const std::vector<int> positions = columnPositions(table, names);

    table.Reserve(pageCount);
    // Room for the longest text a cell can hold (20 characters, each at most
    // two UTF-16 units), which is also longer than any 32-bit number.
    constexpr int width = 2 * TClientDataSet::FieldSize;
    std::vector<char16_t> next(static_cast<std::size_t>(columnCount) * width);
    std::vector<qsizetype> lengths(columnCount);
    for (int pageNo = 2; pageNo <= pageCount; ++pageNo) {
        // Every new value comes from the row written last, before the new
        // row is appended.
        for (int k = 0; k < columnCount; ++k) {
            const QStringView previous = table.FieldAt(readable(table, names, positions, k));
            lengths[k] = CountUpInto(previous, next.data() + k * width);
        }
        table.Append();
        for (int k = 0; k < columnCount; ++k)
            table.SetFieldAt(positions[k], QStringView(next.data() + k * width, lengths[k]));
        table.Post();
    }
}

// The last page first. A column missing from "1".."N" fails as reading it
// would, before any row moves.
void reverseRows(TClientDataSet& table)
{
    const QStringList names = columnNames(table.FieldCount());
    const std::vector<int> positions = columnPositions(table, names);
    for (int k = 0; k < names.size(); ++k)
        (void)readable(table, names, positions, k);
    table.ReverseRows();
}

} // namespace

void PreparePrintData(const TQRPage& page, int printerListIndex,
    const std::vector<LayoutElement>& elements, int pageCount, int copies, bool reverse,
    PrintReport& report, TClientDataSet& table)
{
    report.DataSet = &table;
    copySettings(page, printerListIndex, copies, report);

    table.Close();
    table.ClearFieldDefs();
    for (const LayoutElement& element : elements)
        table.AddFieldDef(QString::number(element.Tag));
    if (elements.empty())
        return;

    table.CreateDataSet();

    report.QRBand.Controls.clear();
    report.QRBand.Controls.reserve(elements.size());
    for (const LayoutElement& element : elements) {
        TQRDBText text;
        text.Left = element.Left;
        text.Top = element.Top;
        text.Font = element.Font;
        text.Tag = element.Tag;
        text.DataField = QString::number(element.Tag);
        text.Angle = ElementAngle(element);
        report.QRBand.Controls.push_back(std::move(text));
    }

    table.Append();
    for (const LayoutElement& element : elements)
        table.SetField(QString::number(element.Tag), element.Caption);
    table.Post();

    countUpPages(table, pageCount);

    if (reverse)
        reverseRows(table);

    table.First();
}
