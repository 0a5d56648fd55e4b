#pragma once

#include "batch/BatchCommand.h"

// Composes the run as Start does and writes the sheets its jobs would carry
// into one PDF file. With no element no job would be sent, so no file is
// written.
class ExportCommand : public BatchCommand
{
public:
    int Execute(const BatchOptions& options, const BatchIo& io) override;
};
