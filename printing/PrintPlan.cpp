#include "printing/PrintPlan.h"

namespace {
int effectiveBatch(int rows, int batchSize)
{
    return batchSize > 0 ? batchSize : qMax(rows, 1);
}
} // namespace

int PrintPlan::JobCount(int rows, int batchSize)
{
    const int b = effectiveBatch(rows, batchSize);
    int k = rows / b;
    if (k * b < rows)
        ++k;
    return k;
}

PrintPlan::Job PrintPlan::JobAt(int index, int rows, int batchSize)
{
    const int b = effectiveBatch(rows, batchSize);
    Job job;
    job.First = index * b + 1;
    job.Last = rows < (index + 1) * b ? rows : job.First + b - 1;
    job.Title = JobTitle(job.First, job.Last);
    job.Progress = ProgressAfter(index, JobCount(rows, batchSize));
    return job;
}

std::vector<PrintPlan::Job> PrintPlan::Jobs(int rows, int batchSize)
{
    std::vector<Job> jobs;
    const int k = JobCount(rows, batchSize);
    jobs.reserve(k);
    for (int i = 0; i < k; ++i)
        jobs.push_back(JobAt(i, rows, batchSize));
    return jobs;
}

QString PrintPlan::JobTitle(int first, int last)
{
    return QStringLiteral("Нумерация с %1 по %2").arg(first).arg(last);
}

quint8 PrintPlan::ProgressAfter(int index, int jobCount)
{
    if (jobCount <= 0)
        return 0;
    return static_cast<quint8>(static_cast<double>(index + 1) / jobCount * 100.0);
}

QString PrintPlan::ProgressText(quint8 progress)
{
    return QStringLiteral("Отправлено на печать %1%").arg(progress);
}
