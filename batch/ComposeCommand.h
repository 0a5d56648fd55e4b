#pragma once

#include "batch/BatchCommand.h"

// Composes the run as Start does and writes the page table: one row per line,
// the cells joined by TAB. With no element the table stays closed and nothing
// is written.
class ComposeCommand : public BatchCommand
{
public:
    int Execute(const BatchOptions& options, const BatchIo& io) override;
};
