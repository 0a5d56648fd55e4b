#pragma once

#include "batch/BatchCommand.h"

// Loads the layout and says nothing when it loads.
class CheckCommand : public BatchCommand
{
public:
    int Execute(const BatchOptions& options, const BatchIo& io) override;
};
