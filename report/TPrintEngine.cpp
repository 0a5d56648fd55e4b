#include "report/TPrintEngine.h"

#include "model/Exceptions.h"
#include "printing/PrintPlan.h"
#include "report/TQuickRep.h"

#include <QDeadlineTimer>
#include <exception>
#include <memory>

TPrintEngine::TPrintEngine(TQuickRep& report, int firstWaitMs, int, QObject* parent)
    : QThread(parent)
    , m_report(report)
    , m_firstWaitMs(firstWaitMs)
{
    m_report.SetFinishedNotifier(this, [this] { tellNews(); });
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
    // The job handed over before Stop may still be rendering.
    m_report.RemoveFinishedNotifier(this);
}

void TPrintEngine::Stop()
{
    m_stop.store(true);
    tellNews();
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
    // Paper the queue cannot take would print on other paper, silently; the
    // printer's shift is checked on the sheets of this run.
    m_report.PrinterSettings().FirstPage = first;
    m_report.PrinterSettings().LastPage = last;
    m_report.CheckPaper();
    for (int i = 0; i < jobs; ++i) {
        const PrintPlan::Job job = PrintPlan::RangeJobAt(i, first, last, batch);
        m_report.PrinterSettings().FirstPage = job.First;
        m_report.PrinterSettings().LastPage = job.Last;
        m_report.ReportTitle() = job.Title;
        m_report.StartBackgroundPrint();
        // The percentage counts jobs the spooler took, so it shows only once
        // this one is in the spool; the first wait wakes for that, and for
        // nothing else but Abandon.
        bool shown = false;
        bool ended = false;
        const QDeadlineTimer firstWait(m_firstWaitMs);
        for (;;) {
            if (m_abandon.load())
                return;
            if (!ended && jobEnded(job, shown)) {
                // A job that never reached the spooler ends the run with its reason.
                if (!m_error.isEmpty())
                    return;
                ended = true;
            }
            if (firstWait.hasExpired())
                break;
            waitForNews(firstWait);
        }
        for (;;) {
            if (m_stop.load() || m_abandon.load())
                return;
            if (jobEnded(job, shown)) {
                // Stop may have come with this job's progress.
                if (!m_error.isEmpty() || m_stop.load())
                    return;
                break;
            }
            waitForNews(QDeadlineTimer(QDeadlineTimer::Forever));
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
            emit JobHandedOver(job.First, job.Last, job.Title, printer->JobId(),
                printer->PrinterName(), printer->Shift().RightMm, printer->Shift().DownMm);
        Progress = job.Progress;
        showProgress(PrintPlan::ProgressText(Progress));
    }
    return true;
}

void TPrintEngine::showProgress(const QString& text)
{
    // A blocking call to the owner's thread, which gives up only when the run
    // is abandoned: the owner may then be waiting for us and never run it.
    const quint64 ticket = ++m_progressAsked;
    QMetaObject::invokeMethod(
        this,
        [this, text, ticket] {
            emit ShowPrintProgress(text);
            QMutexLocker lock(&m_sleepLock);
            m_progressShown = ticket;
            m_wake.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&m_sleepLock);
    while (m_progressShown < ticket && !m_abandon.load())
        m_wake.wait(&m_sleepLock);
}

void TPrintEngine::tellNews()
{
    QMutexLocker lock(&m_sleepLock);
    m_news = true;
    m_wake.wakeAll();
}

void TPrintEngine::waitForNews(QDeadlineTimer deadline)
{
    QMutexLocker lock(&m_sleepLock);
    while (!m_news && !m_abandon.load() && !deadline.hasExpired())
        m_wake.wait(&m_sleepLock, deadline);
    m_news = false;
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
