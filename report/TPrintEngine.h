#pragma once

#include "printing/PrintPlan.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

class TQuickRep;

// The print run's worker: cuts the report's rows into jobs of BatchSize pages,
// hands each to the report component, reports the progress and waits for the
// job before the next. It is created and owned on the window's thread and
// deletes itself (deleteLater) once the run has ended and Terminated was
// emitted there.
class TPrintEngine : public QThread
{
    Q_OBJECT

public:
    // checkMs is not used: rather than look at the job at intervals, the
    // worker sleeps until the job has ended, Stop or Abandon wakes it.
    explicit TPrintEngine(
        TQuickRep& report, int firstWaitMs = 10000, int checkMs = 100, QObject* parent = nullptr);
    ~TPrintEngine() override;

    quint8 Progress = 0; // percent of the run's jobs the spooler accepted
    int BatchSize = 10; // pages per job; set before start()
    // Sheets of the run to print, for a reprint; LastSheet 0: the whole run.
    // Set before start().
    int FirstSheet = 1;
    int LastSheet = 0;

    // Honoured at once after a job's first wait, at its end during it; the
    // job already handed over prints to its end. Any thread.
    void Stop();
    bool StopRequested() const { return m_stop.load(); }

    // Ends the run at once, for the program's exit: stops, wakes every wait,
    // waits up to timeoutMs for the run body and then abandons the render in
    // progress (nothing of it is sent). Call on the owner's thread. True when
    // the thread has ended; the engine may then be deleted directly, and
    // Terminated may never come.
    bool Abandon(int timeoutMs = 5000);

signals:
    // On the owner's thread while the worker waits for it to return: the text
    // for the status bar, "Отправлено на печать " + Progress + "%".
    void ShowPrintProgress(const QString& text);
    // On the owner's thread after the run body has ended for any reason; the
    // reason when a job could not be sent or the run failed, else empty.
    void Terminated(const QString& errorMessage);
    // From the worker thread, once the spooler has taken a job: its sheets of
    // the run, its title, the scheduler's job id, the printer and the shift
    // its sheets were moved by. Comes before Terminated to a receiver on the
    // owner's thread.
    void JobHandedOver(int firstSheet, int lastSheet, const QString& title, int jobId,
        const QString& printer, double shiftRightMm, double shiftDownMm);

protected:
    void run() override;

private:
    void runBody();
    // True once the current job has ended: sent (its progress shown once) or
    // refused (its reason in m_error).
    bool jobEnded(const PrintPlan::Job& job, bool& shown);
    void showProgress(const QString& text);
    // Sleeps until the deadline, or until something happened: the job ended,
    // Stop, Abandon, the progress was shown.
    void waitForNews(QDeadlineTimer deadline);
    void tellNews();

    TQuickRep& m_report;
    const int m_firstWaitMs;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_abandon { false };
    QMutex m_sleepLock;
    QWaitCondition m_wake;
    bool m_news = false; // under m_sleepLock
    quint64 m_progressShown = 0; // under m_sleepLock
    quint64 m_progressAsked = 0; // the run body's own
    QString m_error; // written by the run body, read after it has ended
};
