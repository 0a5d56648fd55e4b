/*
 * Loads a layout, composes its run and writes it to one PDF file, or ends successfully without a
 * file when composing leaves the table inactive. The progress output is finished on success and on
 * failure alike, before the exception travels on.
 */
#include "tools/batch/ExportCommand.h"

#include "printing/PrintComposition.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "printing/report/PdfExport.h"
#include "tools/batch/ProgressOutput.h"

int ExportCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    const PageLayout layout = LoadLayout(options.layoutPath);
    TClientDataSet table;
    PrintReport report;
    report.DataSet = &table;
    PreparePrintData(layout.Page, -1, layout.Elements, options.pages, 1, options.reverse, report,
                     table);
    if (!table.Active())
        return 0;

    // A bar only on a terminal: a script wants the file, not status lines.
    ProgressOutput progress(io.err, io.errIsTerminal, QStringLiteral("PDF"));
    std::function<void(int, int)> onSheet;
    if (io.errIsTerminal) {
        onSheet = [&progress](int done, int total) {
            // Integer division rounds down, so 3 of 8 sheets shows 37; a total of zero shows 100
            // instead of dividing by it.
            progress.Show(total > 0 ? done * 100 / total : 100, QString());
        };
    }
    try {
        ExportPdf(report, options.output, onSheet);
    } catch (...) {
        progress.Finish();
        throw;
    }
    progress.Finish();
    return 0;
}
