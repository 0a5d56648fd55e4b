#include "batch/ExportCommand.h"

#include "report/PdfExport.h"
#include "batch/PrintCommand.h"
#include "batch/ProgressOutput.h"
#include "batch/ShiftCommand.h"

int ExportCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    const PageLayout layout = LoadLayout(options.layoutPath);
    // --printer: the sheets as that printer gets them, moved by its shift.
    PrinterShift shift;
    if (!options.printer.isEmpty()) {
        PrintCommand::PrinterListIndex(options.printer);
        shift = ShiftCommand::ReadWarning(options.printer, io.err);
    }
    ComposedRun run(layout, options);
    if (!run.table.Active())
        return 0;
    run.report.PrinterSettings.FirstPage = options.fromSheet;
    run.report.PrinterSettings.LastPage = options.toSheet;

    // A bar only on a terminal: a script wants the file, not status lines.
    ProgressOutput progress(io.err, io.errIsTerminal, QStringLiteral("PDF"));
    std::function<void(int, int)> onSheet;
    if (io.errIsTerminal) {
        // Redrawn only when the percentage moves: 10000 sheets, 100 redraws.
        onSheet = [&progress, shown = -1](int done, int total) mutable {
            const int percent = total > 0 ? done * 100 / total : 100;
            if (percent != shown)
                progress.Show(percent, QString());
            shown = percent;
        };
    }
    try {
        ExportPdf(run.report, options.output, shift, options.printer, onSheet);
    } catch (...) {
        progress.Finish();
        throw;
    }
    progress.Finish();
    return 0;
}
