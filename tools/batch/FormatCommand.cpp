#include "tools/batch/FormatCommand.h"

#include "layout_files/LayoutWriter.h"

#include <algorithm>

int FormatCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    PageLayout layout = LoadLayout(options.layoutPath);
    // Save scrolls the view to its origin first, so the page is written at its
    // start-up position 1, 1 whatever the file said.
    std::erase_if(layout.Stored, [](const LayoutProperty& line) {
        return line.path == QLatin1String("Left") || line.path == QLatin1String("Top");
    });
    io.out.write(WriteLayout(layout));
    return 0;
}
