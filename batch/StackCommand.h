#pragma once

#include "batch/BatchCommand.h"

// Start values for a sheet of several tickets that is cut into piles after
// printing (see TicketStacks); the layout is saved as the window's Save
// writes it, in place unless --output names another file.
class StackCommand : public BatchCommand
{
public:
    int Execute(const BatchOptions& options, const BatchIo& io) override;
};
