// Following 1000 jobs at a private scheduler, as the jobs window and
// print --follow do: every poll must be one request whatever the number of
// jobs, and the follower must cost the program next to nothing between polls.
// The queue is stopped, so the jobs stay unfinished for the whole measurement.
#include "bench/ChildRun.h"
#include "scheduler/JobFollower.h"
#include "scheduler/JobQuery.h"
#include "scheduler/SpoolSubmitter.h"
#include "tests/support/PrivateCups.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kJobs = 1000;
constexpr int kPeriodMs = 2000; // the program's own
constexpr int kPolls = 5;

const char* const kRows[] = {
    "follow_1000_jobs_requests_per_poll",
    "follow_1000_jobs_cpu_of_one_core",
    "follow_1000_jobs_poll_answer",
};

double CpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

int missing(const QString& why)
{
    std::fprintf(stderr, "bench_job_follower: %s\n", qPrintable(why));
    for (const char* row : kRows)
        bench::MissingRow(row, "");
    return 0;
}

void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietQtMessages);
    QCoreApplication app(argc, argv);
    const QString queue = QStringLiteral("Zifferon_Bench");
    PrivateCups cups({ queue }, queue);
    if (!cups.Start())
        return missing(QStringLiteral("private scheduler: ") + cups.ErrorString());
    if (!cups.DisablePrinter(queue, QStringLiteral("Held for the benchmark")))
        return missing(cups.ErrorString());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return missing(file.errorString());
    file.write("%PDF-1.4\n%%EOF\n");
    file.close();

    JobFollower follower(kPeriodMs);
    for (int i = 0; i < kJobs; ++i) {
        JobRecord record;
        record.Title = QStringLiteral("Нумерация с %1 по %1").arg(i + 1);
        record.Printer = queue;
        QString error;
        // A scheduler busy with a thousand submissions now and then drops
        // one connection; the measurement is the following, so ask again.
        for (int attempt = 0; attempt < 3 && record.JobId == 0; ++attempt)
            record.JobId = SpoolSubmitter::Submit(queue, path, record.Title, 1, {}, &error);
        if (record.JobId == 0)
            return missing(QStringLiteral("a job was not sent: ") + error);
        follower.Add(std::move(record));
    }

    // Measured from the first answer on, over whole periods.
    int polls = 0;
    long long requestsAtFirst = 0;
    double cpuAtFirst = 0;
    QElapsedTimer wall;
    QElapsedTimer sinceRequest;
    double answerMs = 0;
    QObject::connect(&follower, &JobFollower::Polled, &app, [&] {
        if (polls == 0) {
            requestsAtFirst = JobQuery::RequestsSent();
            cpuAtFirst = CpuMs();
            wall.start();
        }
        if (++polls > kPolls)
            app.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &app, [&] { app.exit(1); });
    guard.start(kPeriodMs * (kPolls + 5) + 30000);
    if (app.exec() != 0 || polls <= kPolls)
        return missing(QStringLiteral("the follower did not poll %1 times").arg(kPolls));
    const double cpu = CpuMs() - cpuAtFirst;
    const double wallMs = double(wall.elapsed());
    const long long requests = JobQuery::RequestsSent() - requestsAtFirst;

    // One answer for all 1000, timed alone.
    std::vector<int> ids;
    for (const JobRecord& record : follower.Records())
        ids.push_back(record.JobId);
    sinceRequest.start();
    const JobQuery::Answer answer = JobQuery::Ask(ids);
    answerMs = sinceRequest.nsecsElapsed() / 1e6;
    if (!answer.Answered || answer.Jobs.size() != std::size_t(kJobs))
        std::fprintf(stderr, "bench_job_follower: the scheduler answered for %d jobs\n",
            int(answer.Jobs.size()));

    bench::Row(kRows[0], double(requests) / double(polls - 1), "requests per poll, 1000 jobs", 2);
    bench::Row(kRows[1], cpu / wallMs * 100.0, "% of one core, polling every 2 s", 2);
    bench::Row(kRows[2], answerMs, "ms, one request for the states of 1000 jobs");
    return 0;
}
