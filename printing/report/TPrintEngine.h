#pragma once

#include "printing/PrintPlan.h"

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
    explicit TPrintEngine(
        TQuickRep& report, int firstWaitMs = 10000, int checkMs = 100, QObject* parent = nullptr);
    ~TPrintEngine() override;

    quint8 Progress = 0; // percent of the run's jobs the spooler accepted
    int BatchSize = 10; // pages per job; set before start()
    // Sheets of the run to print, for a reprint; LastSheet 0: the whole run.
    // Set before start().
    int FirstSheet = 1;
    int LastSheet = 0;

    // Honoured at the next check after a job's first wait; the job already
    // handed over prints to its end.
    void Stop() { m_stop.store(true); }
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
    // the run, its title, the scheduler's job id and the printer. Comes before
    // Terminated to a receiver on the owner's thread.
    void JobHandedOver(
        int firstSheet, int lastSheet, const QString& title, int jobId, const QString& printer);

protected:
    void run() override;

private:
    void runBody();
    // True once the current job has ended: sent (its progress shown once) or
    // refused (its reason in m_error).
    bool jobEnded(const PrintPlan::Job& job, bool& shown);
    void showProgress(const QString& text);
    void sleepMs(int ms);

    TQuickRep& m_report;
    const int m_firstWaitMs;
    const int m_checkMs;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_abandon { false };
    QMutex m_sleepLock;
    QWaitCondition m_wake;
    QString m_error; // written by the run body, read after it has ended
};
