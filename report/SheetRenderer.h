#pragma once

#include "pdf/SheetRun.h"

#include <QPageLayout>
#include <QString>
#include <atomic>
#include <functional>
#include <utility>

class QIODevice;
struct PrintReport;

// Draws one sheet per row into a PDF. Printing and the PDF export share it, so
// an exported file holds exactly the sheets a print job would carry.
class SheetRenderer
{
public:
    // The sheet for a page setting: named sizes with their orientation, any
    // other size exactly as wide and long as the page shows it.
    static QPageLayout SheetLayout(const PrintReport& report);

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
