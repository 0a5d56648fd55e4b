#include "printing/report/TPrintEngine.h"

#include "editor/Exceptions.h"
#include "printing/PrintPlan.h"
#include "printing/report/TQuickRep.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <exception>
#include <memory>

TPrintEngine::TPrintEngine(TQuickRep& report, int firstWaitMs, int checkMs, QObject* parent)
    : QThread(parent)
    , m_report(report)
    , m_firstWaitMs(firstWaitMs)
    , m_checkMs(checkMs)
{
    // finished comes from the worker thread; both handlers run on ours, in
    // this order, so the termination handler sees a live engine.
    connect(
        this, &QThread::finished, this, [this] { emit Terminated(m_error); }, Qt::QueuedConnection);
    connect(this, &QThread::finished, this, &QObject::deleteLater, Qt::QueuedConnection);
}

TPrintEngine::~TPrintEngine()
{
    // Destroying a running QThread aborts the program.
    if (isRunning() && !Abandon())
        wait();
}

void TPrintEngine::run()
{
    try {
        runBody();
    } catch (const Exception& e) {
        m_error = e.message();
    } catch (const std::exception& e) {
        m_error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        m_error = QStringLiteral("Unknown error in the print run");
    }
}

void TPrintEngine::runBody()
{
    const int first = LastSheet > 0 ? FirstSheet : 1;
    const int last = LastSheet > 0 ? LastSheet : m_report.ReportRecordCount();
    const int batch = BatchSize;
    const int jobs = PrintPlan::RangeJobCount(first, last, batch);
    // Paper the queue cannot take would print on other paper, silently.
    m_report.CheckPaper();
    for (int i = 0; i < jobs; ++i) {
        const PrintPlan::Job job = PrintPlan::RangeJobAt(i, first, last, batch);
        m_report.PrinterSettings().FirstPage = job.First;
        m_report.PrinterSettings().LastPage = job.Last;
        m_report.ReportTitle() = job.Title;
        m_report.StartBackgroundPrint();
        // The percentage counts jobs the spooler took, so it shows only once
        // this one is in the spool; the first wait watches for that.
        bool shown = false;
        QDeadlineTimer firstWait(m_firstWaitMs);
        while (!firstWait.hasExpired()) {
            if (m_abandon.load())
                return;
            if (jobEnded(job, shown)) {
                // A job that never reached the spooler ends the run with its reason.
                if (!m_error.isEmpty())
                    return;
                break;
            }
            sleepMs(static_cast<int>(qMin<qint64>(m_checkMs, firstWait.remainingTime())));
        }
        sleepMs(static_cast<int>(firstWait.remainingTime()));
        for (;;) {
            if (m_stop.load() || m_abandon.load())
                return;
            if (jobEnded(job, shown)) {
                // Stop may have come with this job's progress.
                if (!m_error.isEmpty() || m_stop.load())
                    return;
                break;
            }
            sleepMs(m_checkMs);
        }
    }
}

bool TPrintEngine::jobEnded(const PrintPlan::Job& job, bool& shown)
{
    const auto printer = m_report.ReportPrinter();
    if (!printer || printer->PrintStatus() != TQRPrinter::StatusFinished)
        return false;
    const QString error = printer->LastError();
    if (!error.isEmpty()) {
        m_error = error;
    } else if (!shown) {
        shown = true;
        if (printer->JobId() > 0)
            emit JobHandedOver(
                job.First, job.Last, job.Title, printer->JobId(), printer->PrinterName());
        Progress = job.Progress;
        showProgress(PrintPlan::ProgressText(Progress));
    }
    return true;
}

void TPrintEngine::showProgress(const QString& text)
{
    // A blocking call to the owner's thread, which gives up only when the run
    // is abandoned: the owner may then be waiting for us and never run it.
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        this,
        [this, text, done] {
            emit ShowPrintProgress(text);
            done->release();
        },
        Qt::QueuedConnection);
    while (!done->tryAcquire(1, 20)) {
        if (m_abandon.load())
            return;
    }
}

void TPrintEngine::sleepMs(int ms)
{
    QDeadlineTimer deadline(ms);
    QMutexLocker lock(&m_sleepLock);
    while (!m_abandon.load() && !deadline.hasExpired())
        m_wake.wait(&m_sleepLock, deadline);
}

bool TPrintEngine::Abandon(int timeoutMs)
{
    m_stop.store(true);
    // The run body may be waiting on the scheduler while binding a printer.
    m_report.CancelRequests();
    {
        QMutexLocker lock(&m_sleepLock);
        m_abandon.store(true);
        m_wake.wakeAll();
    }
    const bool ended = wait(QDeadlineTimer(timeoutMs));
    // Only now, with the run body over, may the render be touched from here.
    if (ended)
        m_report.AbandonRendering();
    return ended;
}
