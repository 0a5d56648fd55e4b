#pragma once

#include "batch/BatchCommand.h"

// shift PRINTER [X,Y]: shows the shift kept for a printer, "RIGHT,DOWN" in
// millimetres on standard output, or keeps a new one in the user's CUPS
// options, the very option the window's "Сдвиг для принтера" sets. An option
// that cannot be read as a shift shows as 0.0,0.0 with one warning line.
class ShiftCommand : public BatchCommand
{
public:
    int Execute(const BatchOptions& options, const BatchIo& io) override;

    // The shift kept for printer; an option ignored as malformed says so in
    // one line on err.
    static PrinterShift ReadWarning(const QString& printer, QIODevice& err);
};
