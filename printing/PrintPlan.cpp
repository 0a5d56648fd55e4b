/*
 * Cuts an inclusive range of sheets into consecutive jobs of one size, the last taking what is
 * left. The functions that take a row count hand over to the range functions with first = 1, so
 * the arithmetic exists once. RangeJobs gets the number of jobs from RangeJobCount and builds each
 * with RangeJobAt.
 */
#include "printing/PrintPlan.h"

namespace {
int effectiveBatch(int sheets, int batchSize)
{
    return batchSize > 0 ? batchSize : qMax(sheets, 1);
}
} // namespace

int PrintPlan::JobCount(int rows, int batchSize)
{
    return RangeJobCount(1, rows, batchSize);
}

PrintPlan::Job PrintPlan::JobAt(int index, int rows, int batchSize)
{
    return RangeJobAt(index, 1, rows, batchSize);
}

std::vector<PrintPlan::Job> PrintPlan::Jobs(int rows, int batchSize)
{
    return RangeJobs(1, rows, batchSize);
}

int PrintPlan::RangeJobCount(int first, int last, int batchSize)
{
    const int sheets = last - first + 1;
    if (sheets <= 0)
        return 0;
    const int b = effectiveBatch(sheets, batchSize);
    // Rounds up without adding b - 1 to sheets, which could overflow: 10 sheets by 4 give k = 2,
    // and 8 < 10 makes it 3.
    int k = sheets / b;
    if (k * b < sheets)
        ++k;
    return k;
}

PrintPlan::Job PrintPlan::RangeJobAt(int index, int first, int last, int batchSize)
{
    const int b = effectiveBatch(last - first + 1, batchSize);
    Job job;
    // For sheets 5 to 14 by 4, index 2 starts at 13 and ends at 14, not 16.
    job.First = first + index * b;
    // Measured from the range's start, so that a batch size near the 32-bit
    // limit does not overflow.
    job.Last = last - job.First < b ? last : job.First + b - 1;
    job.Title = JobTitle(job.First, job.Last);
    job.Progress = ProgressAfter(index, RangeJobCount(first, last, batchSize));
    return job;
}

std::vector<PrintPlan::Job> PrintPlan::RangeJobs(int first, int last, int batchSize)
{
    std::vector<Job> jobs;
    const int k = RangeJobCount(first, last, batchSize);
    jobs.reserve(k);
    for (int i = 0; i < k; ++i)
        jobs.push_back(RangeJobAt(i, first, last, batchSize));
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
    // For an index below jobCount this stays within 100 and fits quint8: the first of 3 jobs gives
    // 33, the last 100.
    return static_cast<quint8>(static_cast<double>(index + 1) / jobCount * 100.0);
}

QString PrintPlan::ProgressText(quint8 progress)
{
    return QStringLiteral("Отправлено на печать %1%").arg(progress);
}
