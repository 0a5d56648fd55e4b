#pragma once

#include "model/PageLayout.h"

#include <QString>
#include <QStringList>
#include <vector>

// Start values for a sheet that carries several tickets and is cut after
// printing: with P sheets, the pile of the first ticket must run 1…P, the
// next P+1…2P, and so on.
//
// The elements, taken in reading order, form tickets of perTicket
// consecutive elements (a ticket and its stubs show the same number). Every
// element of ticket k (from 0) starts at the value the first element's start
// reaches on sheet k·P + 1, counted up as the composition counts, leading
// zeros kept.
//
// Fails with Exception when perTicket does not divide the element count (or
// is below 1), and with the count-up's EConvertError (a start that is not a
// number, the 32-bit limit) when a value up to the last ticket's last sheet
// cannot be reached. Nothing is changed by a failure: the plan is made first
// and applied in one go.
class TicketStacks
{
public:
    struct Ticket
    {
        std::vector<int> Elements; // indices into the elements, reading order
        QString First; // on sheet 1 of its pile
        QString Last; // on sheet P
    };

    // pageCount: P, at least 1.
    TicketStacks(const std::vector<LayoutElement>& elements, int perTicket, int pageCount);

    const std::vector<Ticket>& Tickets() const { return m_tickets; }

    // "1: 000001 – 000250", one line per ticket.
    QStringList Lines() const;

    // Gives every element its ticket's first value; elements must be the
    // ones the plan was made from.
    void ApplyTo(std::vector<LayoutElement>& elements) const;

private:
    std::vector<Ticket> m_tickets;
};
