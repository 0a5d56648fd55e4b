#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

class QIODevice;
struct PrintReport;

// Everything one print request puts on paper, copied out of the report and its
// table when the request starts: the sheet, the texts and the rows of the
// request's range only. The rendering thread works on this copy alone.
struct SheetRun
{
    struct Text
    {
        double XMm = 0; // from the sheet's corner
        double YMm = 0;
        QFont Font;
        QColor Color;
    };

    QPageLayout Layout;
    QString Title;
    std::vector<Text> Texts;
    std::vector<QStringList> Rows; // one sheet each; cell k belongs to Texts[k]
};

// Draws one sheet per row into a PDF. Printing and the PDF export share it, so
// an exported file holds exactly the sheets a print job would carry.
class SheetRenderer
{
public:
    // The sheet for a page setting: named sizes with their orientation, any
    // other size exactly as wide and long as the page shows it.
    static QPageLayout SheetLayout(const PrintReport& report);

    // "A4" or "A3" for those sheets, empty for any other size.
    static QString StandardSizeName(const QPageLayout& layout);
    // The paper to ask the spooler for: the named size (a landscape sheet is
    // turned onto it), or a custom size as wide and long as the sheet.
    static QString MediaName(const QPageLayout& layout);

    // The report's rows as 1-based pages: FirstPage/LastPage (0: no bound)
    // clipped to the table. Empty (first > last) when the range holds no row.
    static std::pair<int, int> PageRange(const PrintReport& report);

    // Copies the sheets first..last (1-based, inclusive) out of the report.
    static SheetRun Prepare(const PrintReport& report, int first, int last);

    // Writes the run as PDF to device; returns an error text, empty on success.
    // cancel (may be null) is looked at before every sheet.
    static QString Render(const SheetRun& run, QIODevice* device,
        const std::atomic<bool>* cancel = nullptr,
        const std::function<void(int done, int total)>& progress = {});
};
