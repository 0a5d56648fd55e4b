/*
 * Computes the ticket stacks while the layout is being changed, then lists them as numbered,
 * tab-separated lines.
 */
#include "batch/StackCommand.h"

#include "printing/TicketStacks.h"

#include <optional>

int StackCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    // Filled inside the callback, where the elements are available, and kept for the listing,
    // which is written only once ChangeLayout has returned.
    std::optional<TicketStacks> stacks;
    ChangeLayout(options, [&](PageLayout& layout) {
        stacks.emplace(layout.Elements, options.perTicket, options.pages);
        stacks->ApplyTo(layout.Elements);
        PlaceAtOrigin(layout);
    });

    QString text;
    int number = 0;
    for (const TicketStacks::Ticket& ticket : stacks->Tickets())
        text += QStringLiteral("%1\t%2\t%3\n").arg(++number).arg(ticket.First, ticket.Last);
    io.out.write(text.toUtf8());
    return 0;
}
