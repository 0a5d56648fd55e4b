/*
 * Lists the CUPS destinations and the default one. An unreachable scheduler gives an empty list,
 * while a request cut short raises EPrinterError.
 */
#include "report/PrinterList.h"

#include "model/Exceptions.h"
#include "report/SchedulerConnection.h"

#include <cups/cups.h>

PrinterList PrinterList::Read(const std::atomic<bool>* cancel)
{
    PrinterList list;
    SchedulerConnection connection(cancel);
    if (!connection.Http())
        return list;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(connection.Http(), &dests);
    // After an interruption the count may be short or zero, which would look like missing
    // printers. The array is freed first because the throw skips the normal release below.
    if (connection.Interrupted()) {
        cupsFreeDests(count, dests);
        throw EPrinterError(QStringLiteral("The printers cannot be listed: %1").arg(connection.InterruptionText()));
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
