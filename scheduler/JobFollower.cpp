/*
 * Polls the print scheduler about the recorded jobs in a cycle: schedule() arms a one-shot timer,
 * poll() starts a thread for a single request, and the answer is posted back to this object's
 * thread, where it is applied and schedule() runs again. The records are touched on the owner's
 * thread alone; the worker gets a copy of the ids and shares just m_cancel, so no lock is needed.
 * m_asking keeps a second request from starting before the first answer is handled.
 */
#include "scheduler/JobFollower.h"

#include "scheduler/SchedulerConnection.h"

#include <QSet>
#include <algorithm>

JobFollower::JobFollower(int periodMs, QObject* parent)
    : QObject(parent)
    , m_periodMs(periodMs)
{
    // Single shot, so the period runs from the handling of one answer to the next request, however
    // long the scheduler took.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
}

JobFollower::~JobFollower()
{
    // The request in flight is cut at once, not left to the scheduler's
    // silence; its answer, posted to us, goes with us.
    m_cancel.store(true);
    SchedulerConnection::Cancel(&m_cancel);
    // The worker uses this object and its cancel flag, so it must be gone before the members are.
    if (m_thread.joinable())
        m_thread.join();
}

int JobFollower::Add(JobRecord record)
{
    m_records.push_back(std::move(record));
    // Does nothing while the timer runs or a request is out; the new job then joins the next poll.
    schedule();
    return static_cast<int>(m_records.size()) - 1;
}

// True for an empty list as well, which keeps the timer off until a job is added.
bool JobFollower::AllEnded() const
{
    return std::all_of(m_records.begin(), m_records.end(),
        [](const JobRecord& record) { return record.HasEnded(); });
}

void JobFollower::schedule()
{
    if (!m_asking && !m_timer.isActive() && !AllEnded())
        m_timer.start(m_periodMs);
}

void JobFollower::poll()
{
    std::vector<int> ids;
    for (const JobRecord& record : m_records) {
        if (!record.HasEnded() && record.JobId > 0)
            ids.push_back(record.JobId);
    }
    if (ids.empty())
        return;
    if (m_thread.joinable())
        m_thread.join(); // the last one has delivered its answer already
    m_asking = true;
    // The counter starts far above 4, so the queues are asked as soon as one is waiting. After
    // that it goes 0, 1, 2, 3, 4 over four job requests, and the fifth request may ask the queues
    // again.
    const bool askPrinters = m_pollsSincePrinters >= 4 && anyQueueWaiting();
    m_pollsSincePrinters = askPrinters ? 0 : m_pollsSincePrinters + 1;
    m_thread = std::thread([this, askPrinters, ids = std::move(ids)] {
        if (askPrinters) {
            JobQuery::PrinterAnswer answer = JobQuery::AskPrinters(&m_cancel);
            QMetaObject::invokeMethod(
                this,
                [this, answer = std::move(answer)] {
                    // Cleared before schedule(), which arms nothing while a request counts as out.
                    m_asking = false;
                    applyPrinters(answer);
                    schedule();
                },
                Qt::QueuedConnection);
            return;
        }
        JobQuery::Answer answer = JobQuery::Ask(ids, &m_cancel);
        QMetaObject::invokeMethod(
            this,
            [this, answer = std::move(answer)] {
                m_asking = false;
                apply(answer);
                schedule();
            },
            Qt::QueuedConnection);
    });
}

bool JobFollower::anyQueueWaiting() const
{
    QSet<QString> waiting;
    QSet<QString> printing;
    for (const JobRecord& record : m_records) {
        if (record.JobState == JobRecord::State::Pending)
            waiting << record.Printer;
        else if (record.JobState == JobRecord::State::Processing)
            printing << record.Printer;
    }
    // With jobs pending on A and B and one processing on B, the difference is {A}: B evidently
    // works, A may be stopped.
    return !(waiting - printing).isEmpty();
}

// Signals only when the text changes, so a scheduler silent for ten polls with the same error is
// reported once, and its first answer reports the empty text.
bool JobFollower::silent(bool answered, const QString& error)
{
    const QString silence = answered ? QString() : error;
    if (m_silence != silence) {
        m_silence = silence;
        emit SilenceChanged(m_silence);
    }
    return !answered;
}

void JobFollower::applyPrinters(const JobQuery::PrinterAnswer& answer)
{
    // On silence the records keep their last known state.
    if (silent(answer.Answered, answer.Error))
        return;
    QList<int> changed;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        JobRecord& record = m_records[i];
        if (record.JobState != JobRecord::State::Pending)
            continue;
        // A printer instance ("name/instance") prints on its queue.
        const QString queue = record.Printer.section(QLatin1Char('/'), 0, 0);
        // A queue the answer does not list counts as not stopped, which also clears an earlier
        // stop.
        bool stopped = false;
        QString reason;
        for (const JobQuery::PrinterStatus& printer : answer.Printers) {
            if (printer.Name == queue && printer.Stopped) {
                stopped = true;
                reason = printer.Message;
            }
        }
        if (record.PrinterStopped == stopped && record.PrinterReason == reason)
            continue;
        record.PrinterStopped = stopped;
        record.PrinterReason = reason;
        changed << static_cast<int>(i);
    }
    // A queue answer never ends a job, so the second list is empty.
    emit Polled(changed, {});
}

void JobFollower::apply(const JobQuery::Answer& answer)
{
    if (silent(answer.Answered, answer.Error))
        return;
    QList<int> changed;
    QList<int> endedNotPrinted;
    const QDateTime now = QDateTime::currentDateTime();
    for (const JobQuery::Status& status : answer.Jobs) {
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            JobRecord& record = m_records[i];
            // An ended record is never changed again, so its final state and end time hold.
            if (record.JobId != status.JobId || record.HasEnded())
                continue;
            if (record.JobState == status.State && record.Reason == status.Reason
                && record.SheetsCompleted == status.SheetsCompleted)
                continue;
            // What the queues said holds only while the job waits.
            if (status.State != JobRecord::State::Pending) {
                record.PrinterStopped = false;
                record.PrinterReason.clear();
            }
            record.JobState = status.State;
            record.Reason = status.Reason;
            record.SheetsCompleted = status.SheetsCompleted;
            changed << static_cast<int>(i);
            if (record.HasEnded()) {
                // The scheduler's own time; a poll sees several ends at once.
                record.EndedAtPoll = !status.Completed.isValid();
                record.Ended = record.EndedAtPoll ? now : status.Completed;
                if (record.NotPrinted())
                    endedNotPrinted << static_cast<int>(i);
            }
        }
    }
    emit Polled(changed, endedNotPrinted);
    // Ended records cannot change, so this fires in the one poll that ends the last open job,
    // after Polled has reported it. Jobs added later can make it fire again.
    if (!changed.isEmpty() && AllEnded())
        emit Finished();
}
