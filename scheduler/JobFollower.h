#pragma once

#include "scheduler/JobQuery.h"
#include "scheduler/JobRecord.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Keeps the jobs handed to the scheduler and follows each to its end: while
// any is unfinished it asks for all of them in one request every period,
// on a thread of its own so that its owner's thread never waits on the
// scheduler. A silent scheduler is noted and asked again at the next period.
//
// A job waiting on a queue where none of ours prints may wait on a stopped
// queue, which the job itself does not tell: then every fifth request asks
// for the queues' states instead, so that a poll stays one request.
// Lives on a thread with an event loop; everything here is called there.
class JobFollower : public QObject
{
    Q_OBJECT

public:
    explicit JobFollower(int periodMs = 2000, QObject* parent = nullptr);
    ~JobFollower() override; // abandons a request in progress

    // Records a job and follows it; its index in Records().
    int Add(JobRecord record);
    const std::vector<JobRecord>& Records() const { return m_records; }

    // The wait between two requests; the program keeps 2000 ms, tests less.
    void SetPeriod(int periodMs) { m_periodMs = periodMs; }

    bool AllEnded() const;
    // The last request found the scheduler silent or unreachable; why.
    bool SchedulerSilent() const { return !m_silence.isEmpty(); }
    const QString& SilenceText() const { return m_silence; }

signals:
    // After every answer: the records whose state changed, and among them
    // those that ended not printed (cancelled or aborted) in this poll.
    void Polled(const QList<int>& changed, const QList<int>& endedNotPrinted);
    // The scheduler fell silent (text: why) or answers again (empty).
    void SilenceChanged(const QString& text);
    // Every job has ended.
    void Finished();

private:
    void schedule();
    void poll();
    void apply(const JobQuery::Answer& answer);
    void applyPrinters(const JobQuery::PrinterAnswer& answer);
    // False when the scheduler answered; else notes the silence.
    bool silent(bool answered, const QString& error);
    // Some queue has jobs of ours waiting and none printing.
    bool anyQueueWaiting() const;

    int m_periodMs;
    std::vector<JobRecord> m_records;
    QTimer m_timer;
    std::thread m_thread;
    std::atomic<bool> m_cancel { false };
    bool m_asking = false;
    int m_pollsSincePrinters = 1 << 20;
    QString m_silence;
};
