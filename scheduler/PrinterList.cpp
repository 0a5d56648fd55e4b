#include "scheduler/PrinterList.h"

#include "model/Exceptions.h"
#include "scheduler/PrinterListStamp.h"
#include "scheduler/SchedulerConnection.h"

#include <cups/cups.h>
#include <mutex>

namespace {

// The last list read in full and the stamp taken just before it. A list
// read after a stamp is at least as new as the stamp, so a stamp found equal
// later never hands out a list older than what it stands for.
struct LastList
{
    std::mutex Lock;
    QByteArray Stamp;
    PrinterList List;
};

LastList& lastList()
{
    static LastList last;
    return last;
}

[[noreturn]] void throwInterrupted(const SchedulerConnection& connection)
{
    throw EPrinterError(
        QStringLiteral("The printers cannot be listed: %1").arg(connection.InterruptionText()));
}

} // namespace

// Every job binds its printer afresh; reading the whole list (every queue's
// options) for each would cost more than sending the job, so it is read in
// full only when its stamp changed.
PrinterList PrinterList::Read(const std::atomic<bool>* cancel)
{
    SchedulerConnection connection(cancel);
    if (!connection.Http())
        return {};
    const std::optional<QByteArray> stamp = PrinterListStamp::Read(connection.Http());
    if (connection.Interrupted())
        throwInterrupted(connection);
    LastList& last = lastList();
    if (stamp) {
        std::lock_guard lock(last.Lock);
        if (last.Stamp == *stamp)
            return last.List;
    }
    bool whole = false;
    PrinterList list = readAll(connection, &whole);
    // A list cut short is never kept: the next binding reads it again.
    if (stamp && whole) {
        std::lock_guard lock(last.Lock);
        last.Stamp = *stamp;
        last.List = list;
    }
    return list;
}

PrinterList PrinterList::readAll(SchedulerConnection& connection, bool* whole)
{
    PrinterList list;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(connection.Http(), &dests);
    *whole = count > 0 && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (connection.Interrupted()) {
        cupsFreeDests(count, dests);
        throwInterrupted(connection);
    }
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
        if (dests[i].is_default && list.Default.isEmpty())
            list.Default = name;
        list.Names << name;
    }
    cupsFreeDests(count, dests);
    return list;
}
