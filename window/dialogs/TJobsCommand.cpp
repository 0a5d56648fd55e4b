/*
 * Keeps the settings of each started run, hands the job records to the follower and prints again
 * the sheets of jobs that ended unprinted. BeginRun() comes before the RecordJob() calls of its
 * run, because the number it returns ties a job to its settings and origin. The follower's polls
 * lead to the notice box and to RecordsChanged, which the jobs window listens to. A reprint passes
 * from ReprintNotPrinted() through startNextRange(), once per range, to endReprint(); m_sending
 * stays filled all that time and so also marks a reprint as under way.
 */
#include "window/dialogs/TJobsCommand.h"

#include "model/Exceptions.h"
#include "report/TPrintEngine.h"
#include "scheduler/JobFollower.h"
#include "scheduler/JobReport.h"
#include "scheduler/ReprintCover.h"
#include "window/TApplication.h"
#include "window/controls/TLayoutFileDialog.h"
#include "window/controls/TPlainMessageBox.h"
#include "window/dialogs/TJobs_Form.h"
#include "window/main_form/TMainForm.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <algorithm>

TJobsCommand::TJobsCommand(TMainForm* form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("JobsCommand"));
    Follower = new JobFollower(2000, this);
    connect(Follower, &JobFollower::Polled, this,
        [this](const QList<int>& changed, const QList<int>& endedNotPrinted) {
            if (!changed.isEmpty())
                emit RecordsChanged();
            onPolled(endedNotPrinted);
        });

    Jobs_Action = form->Print_Menu->addAction(QStringLiteral("Задания ..."));
    Jobs_Action->setObjectName(QStringLiteral("Jobs_Action"));
    Jobs_Action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(Jobs_Action, &QAction::triggered, this, [this] { ShowJobs(); });

    ReportDialog = new TLayoutFileDialog(form, QFileDialog::AcceptSave);
    ReportDialog->setObjectName(QStringLiteral("SaveReport_Dialog"));
    ReportDialog->setWindowTitle(QStringLiteral("Сохранить отчёт"));
    ReportDialog->setNameFilter(QStringLiteral("*.csv"));
    ReportDialog->setDefaultSuffix(QStringLiteral("csv"));
}

TJobsCommand::~TJobsCommand() = default;

int TJobsCommand::BeginRun(const RunSettings& settings, int reprintOf)
{
    // The origin is resolved before it is stored, so chains stay one level deep: if run 2 reprints
    // run 1 and run 3 is begun as a reprint of run 2, run 3 stores 1. An ordinary run stores 0.
    m_runs.push_back({ settings, reprintOf > 0 ? originRun(reprintOf) : 0 });
    return static_cast<int>(m_runs.size());
}

void TJobsCommand::RecordJob(int run, int firstSheet, int lastSheet, const QString& title,
    int jobId, const QString& printer, int copies, const TClientDataSet& table,
    const PrinterShift& shift)
{
    JobRecord record;
    record.Run = run;
    record.Title = title;
    record.Printer = printer;
    record.JobId = jobId;
    record.FirstSheet = firstSheet;
    record.LastSheet = lastSheet;
    record.Copies = copies;
    if (run >= 1 && run <= int(m_runs.size()))
        record.ReprintOf = m_runs[std::size_t(run - 1)].ReprintOf;
    record.Shift = shift;
    record.Elements = JobRecord::ElementsOf(table, firstSheet, lastSheet);
    record.HandedOver = QDateTime::currentDateTime();
    Follower->Add(std::move(record));
    emit RecordsChanged();
}

void TJobsCommand::RecordTrial(JobRecord record)
{
    // The empty entry uses up a run number, so that run numbers keep matching positions in m_runs.
    // Having no settings, it is refused by CanReprint().
    m_runs.push_back({});
    record.Run = static_cast<int>(m_runs.size());
    record.Trial = true;
    record.HandedOver = QDateTime::currentDateTime();
    Follower->Add(std::move(record));
    emit RecordsChanged();
}

TJobs_Form* TJobsCommand::ShowJobs()
{
    // The QPointer turns null if the window is destroyed, and the next call then makes a new one.
    if (!m_form_window)
        m_form_window = new TJobs_Form(this, m_form);
    m_form_window->show();
    m_form_window->raise();
    m_form_window->activateWindow();
    return m_form_window;
}

TJobs_Form* TJobsCommand::Form() const
{
    return m_form_window;
}

void TJobsCommand::onPolled(const QList<int>& endedNotPrinted)
{
    if (endedNotPrinted.isEmpty())
        return;
    // Told at once, without the window; the box waits for the operator while
    // the jobs are followed on and a run goes on sending.
    QStringList lines;
    for (int index : endedNotPrinted)
        lines << Follower->Records()[std::size_t(index)].NotPrintedText();
    // A line holds the job's title, the queue's name and what the printer
    // said: plain text, or a printer could write over the sheets it reports.
    auto* box = new TPlainMessageBox(
        QMessageBox::Warning, TApplication::Title(), lines, QMessageBox::Ok, m_form);
    box->setObjectName(QStringLiteral("NotPrinted_Box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    LastNotice = box;
}

int TJobsCommand::originRun(int run) const
{
    // 0 stands for "no such run" and is checked by the callers before they index m_runs.
    if (run < 1 || run > int(m_runs.size()))
        return 0;
    const int reprintOf = m_runs[std::size_t(run - 1)].ReprintOf;
    return reprintOf > 0 ? reprintOf : run;
}

QList<QPair<int, int>> TJobsCommand::NotPrintedRanges(int run) const
{
    const int origin = originRun(run);
    if (origin == 0)
        return {};
    // The ranges being sent are passed only for the run they belong to. m_pendingRun keeps its
    // value after a reprint, but m_sending is empty by then.
    return ReprintCover::OwedRanges(Follower->Records(), origin,
        origin == m_pendingRun ? m_sending : QList<QPair<int, int>> {});
}

bool TJobsCommand::CanReprint(int run) const
{
    const int origin = originRun(run);
    // The test of origin must come first, as it guards the index. A filled m_sending also refuses
    // the gap between two ranges, when no print run need be active.
    return origin >= 1 && m_runs[std::size_t(origin - 1)].Settings && m_sending.isEmpty()
        && !m_form->PrintRunActive() && !NotPrintedRanges(origin).isEmpty();
}

bool TJobsCommand::ReprintNotPrinted(int run)
{
    if (!CanReprint(run))
        return false;
    m_pendingRun = originRun(run);
    // Computed before m_sending is filled, because NotPrintedRanges() passes m_sending on as
    // sheets already taken over.
    m_pending = NotPrintedRanges(m_pendingRun);
    m_sending = m_pending;
    startNextRange();
    return true;
}

void TJobsCommand::startNextRange()
{
    if (m_pending.isEmpty()) {
        endReprint();
        return;
    }
    const auto [first, last] = m_pending.takeFirst();
    // A copy, not a reference: should m_runs grow while the run is being started, a reference into
    // it would dangle.
    const RunSettings settings = *m_runs[std::size_t(m_pendingRun - 1)].Settings;
    if (!m_form->StartPrintRun(settings, first, last, m_pendingRun) || !m_form->PrintEngine) {
        endReprint();
        return;
    }
    // The next range follows a run that ended by itself; Stop or a failure
    // ends the reprint there.
    TPrintEngine* engine = m_form->PrintEngine;
    connect(engine, &TPrintEngine::Terminated, this, [this, engine](const QString& error) {
        if (!error.isEmpty() || engine->StopRequested()) {
            // Drops the ranges not yet begun: with 3–5 and 9–10 to print, a stop during the first
            // leaves 9–10 unsent.
            endReprint();
            return;
        }
        // After the window's own handler has made Start available again.
        QTimer::singleShot(0, this, [this] { startNextRange(); });
    });
}

void TJobsCommand::endReprint()
{
    // What was handed over is recorded and covers its sheets by itself; the
    // rest is owed again.
    m_pending.clear();
    // Must be empty before the signal goes out, since the jobs window answers it by asking
    // CanReprint(), which refuses while ranges are listed here.
    m_sending.clear();
    emit ReprintEnded();
}

void TJobsCommand::SaveReport()
{
    if (!ReportDialog->Execute())
        return;
    WriteReport(ReportDialog->FileName());
}

void TJobsCommand::WriteReport(const QString& path)
{
    TApplication::ShowingFailure([this, &path] { JobReport::Write(path, Follower->Records()); });
}
