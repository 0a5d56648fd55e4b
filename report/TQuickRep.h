#pragma once

#include "printing/PrintReport.h"
#include "report/TQRPrinter.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The report component over a PrintReport: binds a printer, renders one sheet
// per table row and hands a range of sheets to the spooler as one job, on a
// rendering thread of its own.
//
// The report and its table are read when a request starts; the rows of the
// request's range are copied then, so the rendering thread never touches the
// table. Nothing may change the report while StartBackgroundPrint runs.
class TQuickRep
{
public:
    explicit TQuickRep(PrintReport& report);
    ~TQuickRep(); // abandons a render still running and waits for its thread
    TQuickRep(const TQuickRep&) = delete;
    TQuickRep& operator=(const TQuickRep&) = delete;

    TQuickRepPrinterSettings& PrinterSettings() { return m_report.PrinterSettings; }
    QString& ReportTitle() { return m_report.ReportTitle; }

    // Binds a fresh printer to PrinterListIndex; renders nothing to paper.
    // EPrinterError when there is no such printer.
    void RenderInMemory();

    // Returns at once. Unless a request still renders, binds a fresh printer
    // (EPrinterError when there is none) and, when FirstPage..LastPage holds a
    // row, renders those sheets on a thread of its own and submits them as one
    // job named ReportTitle with Copies copies. The printer's status turns
    // Finished when the job is in the spool, or when it could not be sent, with
    // the reason in LastError(); a range without rows finishes at once.
    void StartBackgroundPrint();

    // Asks the printer bound to PrinterListIndex whether it takes the sheet's
    // paper; EPrinterError naming printer and paper when it does not (or when
    // there is no such printer). Nothing to print asks nothing. Then, for the
    // sheets FirstPage..LastPage, whether the printer's shift moves an element
    // off the sheet: EPrinterError naming the element when it does.
    void CheckPaper();

    // What every sheet of a request is moved by. None (the default): the
    // shift kept for the printer bound, read afresh for every request; a
    // shift given overrides it (0,0 ignores it). A request whose shift would
    // move an element off the sheet sends nothing and finishes with the
    // reason. Not while a request starts.
    void SetShift(std::optional<PrinterShift> shift);

    // The table's row count, or 1 when it is closed or the count fails.
    int ReportRecordCount() const;

    // The printer bound by the last request (null before the first).
    std::shared_ptr<TQRPrinter> ReportPrinter() const;

    bool IsRendering() const { return m_rendering.load(std::memory_order_acquire); }
    // Waits for the rendering thread to finish the request it has, which
    // still goes to the spooler. Not while a print request may start.
    void WaitForRendering() { waitUntilIdle(); }
    // Stops a render in progress at its next sheet (nothing is sent) and waits
    // for the rendering thread. Safe to call at any time.
    void AbandonRendering();
    // Cuts short, without waiting, whatever request to the scheduler a print
    // request has in progress (its job counts as not sent) and stops its
    // render; AbandonRendering then finds the thread at its end. Any thread.
    void CancelRequests();

    // notifier is called on the rendering thread each time a request's
    // printer has turned Finished, so that a waiting worker needs no look at
    // the clock. One owner at a time; removing it waits for a call in
    // progress, and leaves a later owner's notifier alone.
    void SetFinishedNotifier(const void* owner, std::function<void()> notifier);
    void RemoveFinishedNotifier(const void* owner);

private:
    // The shift for printer and why its kept option was ignored, if it was.
    std::pair<PrinterShift, QString> shiftFor(const QString& printer);
    // Waits until the rendering thread has no request left.
    void waitUntilIdle();
    // Hands work to the rendering thread, started with the first request and
    // kept for the next: the faces a render loads stay loaded for the run.
    void post(std::function<void()> work);
    void serve();

    PrintReport& m_report;
    mutable std::mutex m_printerLock;
    std::shared_ptr<TQRPrinter> m_printer;
    std::thread m_thread;
    std::mutex m_workLock;
    std::condition_variable m_workChanged;
    std::function<void()> m_work; // the request posted, until it is done
    bool m_quit = false;
    std::atomic<bool> m_rendering { false };
    std::atomic<bool> m_cancel { false };
    std::mutex m_notifierLock;
    const void* m_notifierOwner = nullptr;
    std::function<void()> m_notifier;
    std::optional<PrinterShift> m_shift;
};
