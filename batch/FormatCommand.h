#pragma once

#include "batch/BatchCommand.h"

// Writes the text Save would write right after the layout was loaded.
class FormatCommand : public BatchCommand
{
public:
    int Execute(const BatchOptions& options, const BatchIo& io) override;
};
