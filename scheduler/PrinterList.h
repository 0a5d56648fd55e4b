#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

class SchedulerConnection;

// The installed printers and the default one, as the scheduler names them:
// queue names in its order, an instance written "queue/instance". A scheduler
// that cannot be reached lists nothing; one that does not answer in time
// fails with EPrinterError rather than holding the caller.
struct PrinterList
{
    QStringList Names;
    QString Default; // empty when none is named

    // cancel (may be null) abandons the request when it turns true.
    static PrinterList Read(const std::atomic<bool>* cancel = nullptr);

private:
    // *whole: the scheduler listed its printers without an error.
    static PrinterList readAll(SchedulerConnection& connection, bool* whole);
};
