#pragma once

#include "scheduler/PrinterShift.h"

#include <QString>
#include <QStringList>
#include <atomic>

// The printer a report prints on, bound afresh for every print request: the
// installed printers as the spooler lists them at binding time, the one chosen,
// and how far the request has got. The status and the error are written by the
// rendering thread and read by the print worker.
class TQRPrinter
{
public:
    enum TQRPrintStatus : int { StatusReady = 0, StatusBusy = 1, StatusFinished = 2 };

    // Binds to the printer at listIndex, or to the default printer for -1.
    // EPrinterError "There is no default printer currently selected" or
    // "Printer index out of range" when there is no such printer, or when the
    // scheduler does not answer in time; cancel (may be null) abandons the
    // scheduler's listing when it turns true.
    explicit TQRPrinter(int listIndex, const std::atomic<bool>* cancel = nullptr);

    const QStringList& PrinterNames() const { return m_names; }
    int ActivePrinterIndex() const { return m_active; }
    QString PrinterName() const { return m_names.value(m_active); }

    TQRPrintStatus PrintStatus() const { return m_status.load(std::memory_order_acquire); }
    // Why the last request sent nothing although it had pages; empty when it
    // was sent or had nothing to send. Valid once the status is Finished.
    QString LastError() const;
    int JobId() const { return m_jobId; }

    // What every element of the request was moved by for this printer, and
    // why an option kept for it was ignored (empty when none was). Set
    // before the status turns Finished.
    const PrinterShift& Shift() const { return m_shift; }
    const QString& ShiftWarning() const { return m_shiftWarning; }
    void SetShift(const PrinterShift& shift, const QString& warning = {})
    {
        m_shift = shift;
        m_shiftWarning = warning;
    }

    void SetBusy() { m_status.store(StatusBusy, std::memory_order_release); }
    void Finish(int jobId, const QString& error = {});

private:
    QStringList m_names;
    int m_active = -1;
    int m_jobId = 0;
    QString m_error;
    PrinterShift m_shift;
    QString m_shiftWarning;
    std::atomic<TQRPrintStatus> m_status { StatusReady };
};
