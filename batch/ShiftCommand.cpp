/*
 * Execute stores the shift given in the options, or prints the stored one when none was given.
 * ReadWarning keeps the warning on err, apart from the value on standard output.
 */
#include "batch/ShiftCommand.h"

#include "batch/BatchTool.h"
#include "batch/ErrorLine.h"
#include "batch/PrintCommand.h"

PrinterShift ShiftCommand::ReadWarning(const QString& printer, QIODevice& err)
{
    QString warning;
    const PrinterShift shift = PrinterShift::Read(printer, &warning);
    if (!warning.isEmpty())
        err.write(ErrorLine(QStringLiteral("zifferon-batch: ") + warning));
    // A warning does not stop the caller, which goes on with whatever shift Read returned.
    return shift;
}

int ShiftCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    // A name the scheduler does not list fails here, in print's words.
    PrintCommand::PrinterListIndex(options.printer);
    if (options.shift) {
        PrinterShift::Write(options.printer, *options.shift);
        return BatchTool::Done;
    }
    const PrinterShift shift = ReadWarning(options.printer, io.err);
    io.out.write((shift.OptionValue() + QLatin1Char('\n')).toUtf8());
    return BatchTool::Done;
}
