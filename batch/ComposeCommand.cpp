#include "batch/ComposeCommand.h"

int ComposeCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    const PageLayout layout = LoadLayout(options.layoutPath);
    ComposedRun run(layout, options);
    if (!run.table.Active())
        return 0;

    // The whole table is built before anything is written, so a failure
    // never leaves half a table on standard output.
    QString text;
    const TClientDataSet& table = run.table;
    // Only the sheets asked for, which the options hold within the run.
    const int firstRow = options.fromSheet - 1;
    const int endRow = options.toSheet;
    const int columns = table.FieldCount();
    text.reserve((endRow - firstRow) * columns * 8);
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            text += table.CellView(row, column);
        }
        text += QLatin1Char('\n');
    }
    io.out.write(text.toUtf8());
    return 0;
}
