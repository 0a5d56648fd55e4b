/*
 * Success is simply LoadLayout returning; an exception from it passes through to the caller.
 */
#include "batch/CheckCommand.h"

int CheckCommand::Execute(const BatchOptions& options, const BatchIo&)
{
    LoadLayout(options.layoutPath);
    return 0;
}
