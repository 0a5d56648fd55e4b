#pragma once

#include "batch/BatchCommand.h"

// Continues the numbering in the layout file: every element gets the value it
// carries on the sheet after a run of --pages sheets, counted forward, and the
// layout is saved as the window's Save writes it (in place, or to --output),
// through the same atomic save. Writes the new start values on one line,
// TAB-separated, in tag order. A failure writes nothing.
class AdvanceCommand : public BatchCommand
{
public:
    int Execute(const BatchOptions& options, const BatchIo& io) override;
};
