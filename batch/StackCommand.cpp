#include "batch/StackCommand.h"

#include "layout_files/LayoutFile.h"
#include "printing/TicketStacks.h"

#include <algorithm>

int StackCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    PageLayout layout = LoadLayout(options.layoutPath);
    const TicketStacks stacks(layout.Elements, options.perTicket, options.pages);
    stacks.ApplyTo(layout.Elements);

    // Save scrolls the view to its origin first, so the page is written at
    // its start-up position 1, 1 whatever the file said.
    std::erase_if(layout.Stored, [](const LayoutProperty& line) {
        return line.path == QLatin1String("Left") || line.path == QLatin1String("Top");
    });
    SaveLayoutFile(options.output.isEmpty() ? options.layoutPath : options.output, layout);

    QString text;
    int number = 0;
    for (const TicketStacks::Ticket& ticket : stacks.Tickets())
        text += QStringLiteral("%1\t%2\t%3\n").arg(++number).arg(ticket.First, ticket.Last);
    io.out.write(text.toUtf8());
    return 0;
}
