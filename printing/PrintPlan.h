#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// How a run of rows is cut into spool jobs, what each job is called and what
// the progress reads after it. The window's run, the batch tool and the tests
// all plan with this one class.
class PrintPlan
{
public:
    struct Job
    {
        int First = 0; // 1-based page numbers, inclusive
        int Last = 0;
        QString Title;
        quint8 Progress = 0; // percent of the run's jobs handed over after this one
    };

    // T rows in jobs of B pages: ceil(T / B) jobs. A batch size below one
    // means one job for the whole run.
    static std::vector<Job> Jobs(int rows, int batchSize);
    static int JobCount(int rows, int batchSize);
    static Job JobAt(int index, int rows, int batchSize);

    // Sheets first..last of a run (a reprint): jobs of B counted from first,
    // or one job, each titled by the run's own sheet numbers; the progress
    // counts the jobs of the range. Jobs(T, B) is RangeJobs(1, T, B). No job
    // when last < first.
    static std::vector<Job> RangeJobs(int first, int last, int batchSize);
    static int RangeJobCount(int first, int last, int batchSize);
    static Job RangeJobAt(int index, int first, int last, int batchSize);

    static QString JobTitle(int first, int last);
    // (i + 1) / K × 100 in floating point, truncated toward zero.
    static quint8 ProgressAfter(int index, int jobCount);
    static QString ProgressText(quint8 progress);
};
