#pragma once

#include "printing/RunSettings.h"
#include "scheduler/JobRecord.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <optional>
#include <vector>

class JobFollower;
class QAction;
class QMessageBox;
class TClientDataSet;
class TJobs_Form;
class TLayoutFileDialog;
class TMainForm;

// What became of the jobs the window handed over: keeps every job of every
// run, reprint and trial sheet since the window opened, with the settings
// each run started with, follows them at the scheduler, tells the operator of
// jobs that ended without printing, and prints exactly their sheets again.
// "Печать → Задания ..." shows them.
class TJobsCommand : public QObject
{
    Q_OBJECT

public:
    explicit TJobsCommand(TMainForm* form);
    ~TJobsCommand() override;

    QAction* Jobs_Action = nullptr; // "Задания ...", Ctrl+J
    TLayoutFileDialog* ReportDialog = nullptr;
    JobFollower* Follower = nullptr;

    // A run is about to start with these settings; its number, from 1.
    // reprintOf: the run whose unprinted sheets it prints again.
    int BeginRun(const RunSettings& settings, int reprintOf = 0);
    // A job the run's worker handed over; its sheets' numbers come from the
    // page table the run prints.
    void RecordJob(int run, int firstSheet, int lastSheet, const QString& title, int jobId,
        const QString& printer, int copies, const TClientDataSet& table,
        const PrinterShift& shift = {});
    // A trial sheet: a run of its own, never printed again from here.
    void RecordTrial(JobRecord record);

    // The window "Задания", made on first use and raised.
    TJobs_Form* ShowJobs();
    TJobs_Form* Form() const;

    // The sheet ranges of a run's jobs that ended not printed, joined where
    // they touch, in sheet order; a reprint's run stands for the run it
    // reprints. Sheets a reprint took over are not among them, from the
    // moment it starts until it ends not printed (or fails to be sent).
    QList<QPair<int, int>> NotPrintedRanges(int run) const;
    // Prints those ranges again, one after another, as the run printed them
    // (its own kept settings) on the printer chosen now. False, doing
    // nothing, while a run is active or when nothing is missing.
    bool ReprintNotPrinted(int run);
    bool CanReprint(int run) const;
    // Asks for a file and writes the report there; a failure shows the box.
    void SaveReport();
    void WriteReport(const QString& path);

    // The last box that told of jobs not printed (null once closed).
    QPointer<QMessageBox> LastNotice;

signals:
    // A job was added or changed state.
    void RecordsChanged();
    // A reprint has sent all it could, or stopped.
    void ReprintEnded();

private:
    void onPolled(const QList<int>& endedNotPrinted);
    void startNextRange();
    void endReprint();
    // The run a run's sheets belong to: the one it reprints, else itself.
    int originRun(int run) const;

    struct Run
    {
        std::optional<RunSettings> Settings; // none for trials
        int ReprintOf = 0;
    };

    TMainForm* m_form;
    QPointer<TJobs_Form> m_form_window;
    std::vector<Run> m_runs; // by run number − 1
    // The ranges of a reprint still to send, and the run they come from.
    QList<QPair<int, int>> m_pending;
    int m_pendingRun = 0;
    // Every range of the reprint being sent: covered until it ends, so that
    // nothing sends them again before its jobs are recorded.
    QList<QPair<int, int>> m_sending;
};
