/*
 * Builds small job lists by hand and checks two answers drawn from the same list: the sheet ranges
 * of run 1 still owed, and, for each job, the text naming the jobs that took its sheets over. The
 * data function supplies lists with both expected answers, and one test function checks each row.
 * No scheduler is involved, since the job states are simply set. A last test passes reserved
 * ranges as well.
 */
#include "scheduler/ReprintCover.h"

#include <QtTest>

using State = JobRecord::State;
using Ranges = QList<QPair<int, int>>;

namespace {

// A job of run 1 (reprintOf 0) or of a reprint of run 1; its number at the
// scheduler is 100 + its index in the list.
struct Job
{
    int Run;
    int ReprintOf;
    int First;
    int Last;
    State JobState;
};

std::vector<JobRecord> records(const QList<Job>& jobs)
{
    std::vector<JobRecord> list;
    for (const Job& job : jobs) {
        JobRecord record;
        record.Run = job.Run;
        record.ReprintOf = job.ReprintOf;
        // Read before push_back, so the first job gets 100 and the fourth 103. The expected texts
        // name these numbers, so moving a job within a row changes them.
        record.JobId = 100 + int(list.size());
        record.FirstSheet = job.First;
        record.LastSheet = job.Last;
        record.JobState = job.JobState;
        list.push_back(record);
    }
    return list;
}

} // namespace

// Lets QTest carry lists of Job in a data column. The macro has to stand at global scope, after
// the complete type, hence its place outside the anonymous namespace.
Q_DECLARE_METATYPE(Job)

// Which sheets of a run are still owed once reprints of them went out, and
// which job took over the sheets of one that did not print.
class TestReprintCover : public QObject
{
    Q_OBJECT

private slots:
    void owedAndCovered_data()
    {
        QTest::addColumn<QList<Job>>("jobs");
        QTest::addColumn<Ranges>("owed"); // run 1's, with nothing reserved
        QTest::addColumn<QStringList>("covers"); // by index

        // Indexes 0 to 2, so the first job a row appends becomes 103. Only sheets 11 to 20 failed.
        const QList<Job> run { { 1, 0, 1, 10, State::Completed }, { 1, 0, 11, 20, State::Aborted },
            { 1, 0, 21, 30, State::Completed } };
        // An expected list of empty strings means that no job is covered; its length must equal
        // the number of jobs, here three.
        QTest::newRow("nothing reprinted") << run << Ranges { { 11, 20 } } << QStringList(3);
        const QStringList coveredBy3 { {}, "допечатано заданием 103", {}, {} };
        // A reprint covers its sheets as soon as it exists and has not failed, even while pending
        // or in an unknown state.
        for (State state : { State::Unknown, State::Pending, State::Held, State::Processing,
                 State::Stopped, State::Completed })
            QTest::addRow("reprint in IPP state %d", int(state))
                << run + QList<Job> { { 2, 1, 11, 20, state } } << Ranges {} << coveredBy3;
        // A failed reprint gives the sheets back: 11 to 20 are owed again, and neither job names a
        // cover.
        for (State state : { State::Cancelled, State::Aborted })
            QTest::addRow("reprint in IPP state %d", int(state))
                << run + QList<Job> { { 2, 1, 11, 20, state } } << Ranges { { 11, 20 } }
                << QStringList(4);
        // Both reprints point to run 1, not to each other. Job 104 therefore covers the original
        // job 101 and the failed reprint 103 alike.
        QTest::newRow("reprint of a failed reprint")
            << run
                + QList<Job> { { 2, 1, 11, 20, State::Aborted }, { 3, 1, 11, 20, State::Pending } }
            << Ranges {}
            << QStringList { {}, "допечатано заданием 104", {}, "допечатано заданием 104", {} };
        QTest::newRow("two failed reprints") << run
                + QList<Job> { { 2, 1, 11, 20, State::Aborted },
                      { 3, 1, 11, 20, State::Cancelled } }
                                             << Ranges { { 11, 20 } } << QStringList(5);

        const QList<Job> twoFailed { { 1, 0, 1, 10, State::Aborted },
            { 1, 0, 11, 20, State::Aborted }, { 1, 0, 21, 25, State::Aborted } };
        // Neighbouring ranges merge: 1-10, 11-20 and 21-25 come back as the single range 1-25.
        QTest::newRow("joined where they touch")
            << twoFailed << Ranges { { 1, 25 } } << QStringList(3);
        // Covering is decided per job: 103 and 105 take over 1-10 and 21-25, while the failure of
        // 104 leaves 11-20 owed.
        QTest::newRow("one of two reprint jobs failed")
            << twoFailed
                + QList<Job> { { 2, 1, 1, 10, State::Completed }, { 2, 1, 11, 20, State::Aborted },
                      { 2, 1, 21, 25, State::Processing } }
            << Ranges { { 11, 20 } }
            << QStringList { "допечатано заданием 103", {}, "допечатано заданием 105", {}, {}, {} };
        // Two reprints together fill 1-30, so both are named and the wording turns plural.
        QTest::newRow("single job reprinted in two")
            << QList<Job> { { 1, 0, 1, 30, State::Aborted }, { 2, 1, 1, 10, State::Completed },
                   { 2, 1, 11, 30, State::Completed } }
            << Ranges {} << QStringList { "допечатано заданиями 101, 102", {}, {} };
        // Only 1-10 of the 30 sheets are covered, so the text says partly and 11-30 stays owed.
        QTest::newRow("partly") << QList<Job> { { 1, 0, 1, 30, State::Aborted },
            { 2, 1, 1, 10, State::Completed }, { 2, 1, 11, 30, State::Aborted } }
                                << Ranges { { 11, 30 } }
                                << QStringList { "частично допечатано заданием 101", {}, {} };

        // A run started by hand over the same sheets, and a reprint of it,
        // cover nothing of run 1.
        QTest::newRow("other runs") << run
                + QList<Job> { { 2, 0, 11, 20, State::Completed },
                      { 3, 2, 11, 20, State::Completed } }
                                    << Ranges { { 11, 20 } } << QStringList(5);
    }

    void owedAndCovered()
    {
        QFETCH(QList<Job>, jobs);
        QFETCH(Ranges, owed);
        QFETCH(QStringList, covers);
        const std::vector<JobRecord> list = records(jobs);
        QCOMPARE(ReprintCover::OwedRanges(list, 1), owed);
        const std::vector<ReprintCover::Cover> found = ReprintCover::Covers(list);
        QStringList texts;
        for (const ReprintCover::Cover& cover : found)
            texts << ReprintCover::Text(cover);
        // Compares by position, so a missing, extra or misplaced entry fails as well as a wrong
        // text.
        QCOMPARE(texts, covers);
    }

    // The ranges of a reprint being sent count as covered until it ends.
    void reservedRangesAreNotOwed()
    {
        const std::vector<JobRecord> list = records({ { 1, 0, 1, 10, State::Aborted },
            { 1, 0, 11, 20, State::Completed }, { 1, 0, 21, 30, State::Aborted } });
        QCOMPARE(ReprintCover::OwedRanges(list, 1), (Ranges { { 1, 10 }, { 21, 30 } }));
        QCOMPARE(ReprintCover::OwedRanges(list, 1, { { 1, 10 } }), (Ranges { { 21, 30 } }));
        QCOMPARE(ReprintCover::OwedRanges(list, 1, { { 1, 10 }, { 21, 30 } }), Ranges {});
        // Run 2 has no jobs in the list, so nothing is owed.
        QCOMPARE(ReprintCover::OwedRanges(list, 2, {}), Ranges {});
    }
};

QTEST_GUILESS_MAIN(TestReprintCover)
#include "test_reprint_cover.moc"
