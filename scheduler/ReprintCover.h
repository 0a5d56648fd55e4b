#pragma once

#include "scheduler/JobRecord.h"

#include <QList>
#include <QPair>
#include <QString>
#include <vector>

// Which sheets of a run a reprint printed again. A sheet a job did not print
// is covered once a reprint of it is handed over and as long as that
// reprint has not ended not printed: only a sheet every reprint of which
// failed is still owed, so that no number goes to paper twice.
class ReprintCover
{
public:
    // The later jobs that print again the sheets of one that ended not
    // printed; Whole when they take all of its sheets.
    struct Cover
    {
        QList<int> JobIds;
        bool Whole = false;
    };

    // The run a job's sheets belong to: its own, or the one it reprints.
    static int OriginRun(const JobRecord& record);
    // The covers of every record, by index; empty for one that did not end
    // not printed or that nothing covers.
    static std::vector<Cover> Covers(const std::vector<JobRecord>& records);
    // The sheets of the run's jobs and of its reprints that ended not
    // printed, less those a reprint covers and the ranges given (a reprint
    // being sent), joined where they touch, in sheet order.
    static QList<QPair<int, int>> OwedRanges(const std::vector<JobRecord>& records, int run,
        const QList<QPair<int, int>>& reserved = {});
    // "допечатано заданием 57", "допечатано заданиями 57, 58", "частично
    // допечатано заданием 57"; empty when nothing covers it.
    static QString Text(const Cover& cover);
};
