/*
 * Prints a report's sheets in the background. StartBackgroundPrint reads everything it needs from
 * the report on the calling thread, then posts a closure owning that data to one worker thread,
 * which draws a temporary PDF and submits it to the spooler. m_work stays set until the closure
 * has returned, and waitUntilIdle relies on that; m_rendering goes false slightly earlier, just
 * before the printer turns Finished. Cancelling works through m_cancel, whose address is handed to
 * the calls that may wait on the scheduler. m_workLock, m_printerLock and m_notifierLock each
 * guard their own state.
 */
#include "report/TQuickRep.h"

#include "model/Exceptions.h"
#include "model/SheetPaper.h"
#include "printing/TClientDataSet.h"
#include "report/SheetRenderer.h"
#include "report/SheetShift.h"
#include "scheduler/QueuePaper.h"
#include "scheduler/SchedulerConnection.h"
#include "scheduler/SpoolSubmitter.h"

#include <QDir>
#include <QTemporaryFile>
#include <exception>

TQuickRep::TQuickRep(PrintReport& report)
    : m_report(report)
{
}

TQuickRep::~TQuickRep()
{
    AbandonRendering();
    {
        // m_quit is set under the lock so that serve() cannot test its condition, miss the change
        // and then sleep through the notification.
        std::lock_guard lock(m_workLock);
        m_quit = true;
    }
    m_workChanged.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TQuickRep::RenderInMemory()
{
    // Built before the lock is taken: if there is no such printer the constructor throws and the
    // previously bound printer stays in place.
    auto printer = std::make_shared<TQRPrinter>(m_report.PrinterSettings.PrinterListIndex);
    printer->Finish(0);
    std::lock_guard lock(m_printerLock);
    m_printer = std::move(printer);
}

// The data set is tested before the count because ReportRecordCount answers 1 for a missing one,
// which would pass for a sheet to print. The printer bound here is local and does not replace
// ReportPrinter().
void TQuickRep::CheckPaper()
{
    // No row, no sheet: nothing will be sent, so there is nothing to ask.
    if (!m_report.DataSet || !m_report.DataSet->Active() || ReportRecordCount() == 0)
        return;
    const TQRPrinter printer(m_report.PrinterSettings.PrinterListIndex, &m_cancel);
    const QString refusal
        = QueuePaper::Refusal(printer.PrinterName(), SheetRenderer::SheetLayout(m_report), &m_cancel);
    if (!refusal.isEmpty())
        throw EPrinterError(refusal);
    // The whole range before its first job, so that no job of it is sent
    // when a later one would be refused.
    const PrinterShift shift = shiftFor(printer.PrinterName()).first;
    const auto [first, last] = SheetRenderer::PageRange(m_report);
    if (shift.IsZero() || first > last)
        return;
    const QString offSheet = SheetShift::OffSheetRefusal(
        SheetRenderer::Prepare(m_report, first, last), shift, printer.PrinterName());
    if (!offSheet.isEmpty())
        throw EPrinterError(offSheet);
}

void TQuickRep::SetShift(std::optional<PrinterShift> shift)
{
    m_shift = shift;
}

std::pair<PrinterShift, QString> TQuickRep::shiftFor(const QString& printer)
{
    if (m_shift)
        return { *m_shift, QString() };
    QString warning;
    const PrinterShift shift = PrinterShift::Read(printer, &warning, &m_cancel);
    return { shift, warning };
}

int TQuickRep::ReportRecordCount() const
{
    if (!m_report.DataSet)
        return 1;
    try {
        return m_report.DataSet->RecordCount();
    } catch (const std::exception&) {
        return 1;
    }
}

// The caller gets its own reference, so its printer outlives the binding of a later one.
std::shared_ptr<TQRPrinter> TQuickRep::ReportPrinter() const
{
    std::lock_guard lock(m_printerLock);
    return m_printer;
}

// Must not run on the rendering thread: m_work is cleared only after the work returns, so it would
// wait for itself.
void TQuickRep::waitUntilIdle()
{
    std::unique_lock lock(m_workLock);
    m_workChanged.wait(lock, [this] { return !m_work; });
}

// Overwrites m_work, so the caller must have waited for idle first. A thread started here finds
// the work already stored and needs no notification.
void TQuickRep::post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_workLock);
        m_work = std::move(work);
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { serve(); });
    m_workChanged.notify_all();
}

void TQuickRep::serve()
{
    std::unique_lock lock(m_workLock);
    for (;;) {
        m_workChanged.wait(lock, [this] { return m_quit || m_work; });
        if (!m_work)
            return;
        // Copied rather than moved, because an empty m_work would tell waitUntilIdle that the
        // request is over while it still runs.
        std::function<void()> work = m_work;
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        m_work = nullptr;
        m_workChanged.notify_all();
    }
}

void TQuickRep::CancelRequests()
{
    m_cancel.store(true);
    SchedulerConnection::Cancel(&m_cancel);
}

// The flag is lowered only once the worker is idle; lowering it sooner could let the running
// request miss the cancellation.
void TQuickRep::AbandonRendering()
{
    CancelRequests();
    waitUntilIdle();
    m_cancel.store(false);
}

void TQuickRep::SetFinishedNotifier(const void* owner, std::function<void()> notifier)
{
    std::lock_guard lock(m_notifierLock);
    m_notifierOwner = owner;
    m_notifier = std::move(notifier);
}

void TQuickRep::RemoveFinishedNotifier(const void* owner)
{
    std::lock_guard lock(m_notifierLock);
    if (m_notifierOwner != owner)
        return;
    m_notifierOwner = nullptr;
    m_notifier = nullptr;
}

void TQuickRep::StartBackgroundPrint()
{
    if (IsRendering())
        return;
    // The previous request has cleared its flag and is at its very end.
    waitUntilIdle();

    auto printer = std::make_shared<TQRPrinter>(m_report.PrinterSettings.PrinterListIndex, &m_cancel);
    {
        std::lock_guard lock(m_printerLock);
        m_printer = printer;
    }
    const auto [first, last] = SheetRenderer::PageRange(m_report);
    if (first > last) {
        printer->Finish(0); // nothing to print, so nothing is sent
        return;
    }
    SheetRun run = SheetRenderer::Prepare(m_report, first, last);
    const auto [shift, warning] = shiftFor(printer->PrinterName());
    printer->SetShift(shift, warning);
    if (const QString refusal = SheetShift::OffSheetRefusal(run, shift, printer->PrinterName());
        !refusal.isEmpty()) {
        printer->Finish(0, refusal); // refused before anything is drawn or sent
        return;
    }
    SheetShift::Apply(run, shift);
    const int copies = qMax(m_report.PrinterSettings.Copies, 1);

    // Raised before posting: a quick worker could otherwise lower it first and leave it true for
    // good.
    m_rendering.store(true, std::memory_order_release);
    post([this, printer, copies, run = std::move(run)] {
        printer->SetBusy();
        QString error;
        int jobId = 0;
        {
            // The inner block removes the file on leaving it, so Submit must have returned by
            // then.
            QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zifferon-job-XXXXXX.pdf"));
            if (!file.open()) {
                error = QStringLiteral("Cannot create the print file: %1").arg(file.errorString());
            } else {
                error = SheetRenderer::Render(run, &file, &m_cancel);
                if (error.isEmpty() && !file.flush())
                    error
                        = QStringLiteral("Cannot write the print file: %1").arg(file.errorString());
                if (error.isEmpty())
                    jobId = SpoolSubmitter::Submit(printer->PrinterName(), file.fileName(),
                        run.Title, copies, SheetPaper::MediaName(run.Layout), &error, &m_cancel);
            }
        }
        // Not rendering any more before Finished shows, so that whoever sees
        // Finished may start the next request at once.
        m_rendering.store(false, std::memory_order_release);
        printer->Finish(jobId, error);
        // The notifier runs under this lock with m_work still set, so it must not set or remove a
        // notifier, nor wait for or start a request.
        std::lock_guard lock(m_notifierLock);
        if (m_notifier)
            m_notifier();
    });
}
