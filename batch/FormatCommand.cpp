/*
 * Loads the layout, applies PlaceAtOrigin and writes the resulting text to io.out.
 */
#include "batch/FormatCommand.h"

#include "layout_files/LayoutWriter.h"

int FormatCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    PageLayout layout = LoadLayout(options.layoutPath);
    PlaceAtOrigin(layout);
    io.out.write(WriteLayout(layout));
    return 0;
}
