/*
 * Works out which unprinted sheets have been taken over by reprints and which are still owed.
 * Records are matched by OriginRun(), so a run and its reprints share one sheet numbering.
 * Covers() looks at each failed job separately, while OwedRanges() lays all jobs of one run over a
 * single table. Both tables are indexed by sheet number and filled through Mark(), with entry 0
 * unused.
 */
#include "scheduler/ReprintCover.h"

#include <QStringList>
#include <algorithm>

namespace {

bool Numbered(const JobRecord& record)
{
    return !record.Trial && record.FirstSheet >= 1 && record.LastSheet >= record.FirstSheet;
}

// A reprint handed over and not ended not printed.
bool Covering(const JobRecord& record)
{
    // A reprint still waiting counts already, so its sheets are not owed twice; once it is
    // cancelled or aborted they are owed again.
    return record.ReprintOf > 0 && Numbered(record) && !record.NotPrinted();
}

// The range is clipped to the table, so callers may pass sheets beyond it; an empty table gives an
// end of -1 and nothing is marked.
void Mark(std::vector<char>& sheets, int first, int last, char value)
{
    const int end = std::min(last, int(sheets.size()) - 1);
    for (int sheet = std::max(first, 1); sheet <= end; ++sheet)
        sheets[std::size_t(sheet)] = value;
}

} // namespace

int ReprintCover::OriginRun(const JobRecord& record)
{
    return record.ReprintOf > 0 ? record.ReprintOf : record.Run;
}

std::vector<ReprintCover::Cover> ReprintCover::Covers(const std::vector<JobRecord>& records)
{
    std::vector<Cover> covers(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const JobRecord& failed = records[i];
        if (!Numbered(failed) || !failed.NotPrinted())
            continue;
        std::vector<char> sheets(std::size_t(failed.LastSheet) + 1, 0);
        for (std::size_t j = 0; j < records.size(); ++j) {
            const JobRecord& reprint = records[j];
            // Two ranges overlap unless one ends before the other starts: for failed sheets 11–20,
            // a reprint of 15–25 counts and one of 21–30 does not.
            if (j == i || !Covering(reprint) || OriginRun(reprint) != OriginRun(failed)
                || reprint.LastSheet < failed.FirstSheet || reprint.FirstSheet > failed.LastSheet)
                continue;
            covers[i].JobIds << reprint.JobId;
            Mark(sheets, reprint.FirstSheet, reprint.LastSheet, 1);
        }
        // Several reprints may cover a job together. With 11–20 failed and 11–15 and 16–18
        // reprinted, sheets 19 and 20 stay 0 and Whole is false.
        covers[i].Whole = !covers[i].JobIds.isEmpty()
            && std::all_of(sheets.begin() + failed.FirstSheet, sheets.end(),
                [](char covered) { return covered != 0; });
    }
    return covers;
}

QList<QPair<int, int>> ReprintCover::OwedRanges(
    const std::vector<JobRecord>& records, int run, const QList<QPair<int, int>>& reserved)
{
    // One more than the run's highest sheet; it stays 0 when the run has no numbered record, and
    // the result is then empty.
    int size = 0;
    for (const JobRecord& record : records) {
        if (Numbered(record) && OriginRun(record) == run)
            size = std::max(size, record.LastSheet + 1);
    }
    // 0: nothing owed, 1: not printed, 2: covered; a cover outweighs any
    // failure, whichever came first.
    std::vector<char> sheets(std::size_t(size), 0);
    for (const JobRecord& record : records) {
        if (Numbered(record) && OriginRun(record) == run && record.NotPrinted())
            Mark(sheets, record.FirstSheet, record.LastSheet, 1);
    }
    for (const JobRecord& record : records) {
        if (Covering(record) && OriginRun(record) == run)
            Mark(sheets, record.FirstSheet, record.LastSheet, 2);
    }
    // Reserved sheets are marked last and count as covered, so they are left out of the result
    // even when their job failed.
    for (const auto& [first, last] : reserved)
        Mark(sheets, first, last, 2);

    QList<QPair<int, int>> ranges;
    // Neighbouring owed sheets are joined: 3, 4 and 7 give 3–4 and 7–7.
    for (int sheet = 1; sheet < size; ++sheet) {
        if (sheets[std::size_t(sheet)] != 1)
            continue;
        if (!ranges.isEmpty() && ranges.last().second == sheet - 1)
            ranges.last().second = sheet;
        else
            ranges.append({ sheet, sheet });
    }
    return ranges;
}

QString ReprintCover::Text(const Cover& cover)
{
    if (cover.JobIds.isEmpty())
        return {};
    QStringList ids;
    for (int id : cover.JobIds)
        ids << QString::number(id);
    const QString text = cover.JobIds.size() == 1
        ? QStringLiteral("допечатано заданием %1").arg(ids.front())
        : QStringLiteral("допечатано заданиями %1").arg(ids.join(QStringLiteral(", ")));
    // A cover with gaps gets a word for "partly" in front.
    return cover.Whole ? text : QStringLiteral("частично ") + text;
}
