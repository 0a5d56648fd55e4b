/*
 * Plans the start captions for sheets that are cut into several tickets. The constructor checks
 * the element count, groups the element indices in reading order and counts once through the
 * sheets of all piles. Lines and ApplyTo only read that plan, so an exception during planning
 * leaves the caller's captions as they were.
 */
#include "printing/TicketStacks.h"

#include "model/Exceptions.h"
#include "model/ReadingOrder.h"
#include "printing/CountUp.h"

namespace {

void refuseUneven(qsizetype elementCount, int perTicket)
{
    // perTicket is tested first, so zero never reaches the remainder. An empty sheet passes, and
    // the constructor then returns before it asks for a front element.
    if (perTicket >= 1 && elementCount % perTicket == 0)
        return;
    throw Exception(
        QStringLiteral("Элементов на листе: %1, элементов на билете: %2 — %1 не делится на %2")
            .arg(elementCount)
            .arg(perTicket));
}

} // namespace

TicketStacks::TicketStacks(const std::vector<LayoutElement>& elements, int perTicket, int pageCount)
{
    refuseUneven(qsizetype(elements.size()), perTicket);
    if (elements.empty())
        return;

    const std::vector<int> order = ReadingOrder(elements);
    const int ticketCount = int(order.size()) / perTicket;
    m_tickets.resize(ticketCount);
    for (int k = 0; k < ticketCount; ++k)
        m_tickets[k].Elements.assign(
            order.begin() + k * perTicket, order.begin() + (k + 1) * perTicket);

    // One run through every sheet of every pile, as if one element printed
    // them all: ticket k's pile holds sheets k·P+1 … k·P+P of that run.
    QString value = elements[order.front()].Caption;
    // Widened before multiplying, so the product cannot overflow int. With 2 tickets and 250
    // pages, sheets 0 and 249 give the first ticket's bounds, 250 and 499 the second's.
    const qint64 sheetCount = qint64(ticketCount) * pageCount;
    for (qint64 sheet = 0; sheet < sheetCount; ++sheet) {
        if (sheet > 0)
            value = CountUp(value);
        if (sheet % pageCount == 0)
            m_tickets[sheet / pageCount].First = value;
        if (sheet % pageCount == pageCount - 1)
            m_tickets[sheet / pageCount].Last = value;
    }
}

QStringList TicketStacks::Lines() const
{
    QStringList lines;
    lines.reserve(qsizetype(m_tickets.size()));
    for (std::size_t k = 0; k < m_tickets.size(); ++k)
        lines.append(
            QStringLiteral("%1: %2 – %3").arg(k + 1).arg(m_tickets[k].First, m_tickets[k].Last));
    return lines;
}

void TicketStacks::ApplyTo(std::vector<LayoutElement>& elements) const
{
    for (const Ticket& ticket : m_tickets) {
        for (const int index : ticket.Elements)
            elements[index].Caption = ticket.First;
    }
}
