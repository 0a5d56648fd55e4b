/*
 * Tests the splitting of a part of a run into print jobs. RangeJobs takes the first and last
 * sheet, both included, and a batch size, and RangeJobCount must give the number of jobs it
 * returns. A further test compares RangeJobs from sheet 1 with Jobs, so that the two ways of
 * planning cannot drift apart.
 */
#include "printing/PrintPlan.h"

#include <QtTest>
#include <limits>

// Reprinting sheets N..M of a run: the jobs, their titles by the run's own
// sheet numbers and the progress over the range's jobs.
class TestPrintRange : public QObject
{
    Q_OBJECT

private slots:
    void rangeJobs_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("batch");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("progress");
        // Batches are counted from the first sheet of the range, not from the tens of the run: the
        // first job is 437 to 446 and not 437 to 440.
        QTest::newRow("jam at 437, jobs of ten")
            << 437 << 450 << 10
            << QStringList { "Нумерация с 437 по 446", "Нумерация с 447 по 450" }
            << QList<int> { 50, 100 };
        // The range has 14 sheets, fewer than the batch of 1000, so the job ends at 450 and not at
        // the end of the batch.
        QTest::newRow("jam at 437, one job (batch = the run's rows)")
            << 437 << 450 << 1000 << QStringList { "Нумерация с 437 по 450" } << QList<int> { 100 };
        QTest::newRow("no batch size: one job")
            << 437 << 450 << 0 << QStringList { "Нумерация с 437 по 450" } << QList<int> { 100 };
        QTest::newRow("exactly ten")
            << 91 << 100 << 10 << QStringList { "Нумерация с 91 по 100" } << QList<int> { 100 };
        // Both ends count, so 91 to 101 is eleven sheets and the last one needs a job of its own.
        QTest::newRow("eleven") << 91 << 101 << 10
                                << QStringList { "Нумерация с 91 по 100", "Нумерация с 101 по 101" }
                                << QList<int> { 50, 100 };
        QTest::newRow("one sheet")
            << 1000 << 1000 << 10 << QStringList { "Нумерация с 1000 по 1000" }
            << QList<int> { 100 };
        QTest::newRow("three jobs")
            << 5 << 29 << 10
            << QStringList { "Нумерация с 5 по 14", "Нумерация с 15 по 24", "Нумерация с 25 по 29" }
            << QList<int> { 33, 66, 100 };
        // Adding this batch size to the first sheet would overflow an int, so the end of a job
        // cannot be worked out by a plain 32-bit sum.
        QTest::newRow("batch at the 32-bit limit")
            << 9990 << 10000 << std::numeric_limits<int>::max()
            << QStringList { "Нумерация с 9990 по 10000" } << QList<int> { 100 };
        // A first sheet after the last is an empty range and yields no jobs instead of an error.
        QTest::newRow("empty range") << 450 << 437 << 10 << QStringList {} << QList<int> {};
    }

    void rangeJobs()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, batch);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, progress);
        const auto jobs = PrintPlan::RangeJobs(first, last, batch);
        QCOMPARE(PrintPlan::RangeJobCount(first, last, batch), titles.size());
        QStringList names;
        QList<int> percents;
        // Starts at the range's first sheet, so the check in the loop also catches a plan that
        // begins at 1.
        int next = first;
        for (const PrintPlan::Job& job : jobs) {
            names << job.Title;
            percents << job.Progress;
            QCOMPARE(job.Title, PrintPlan::JobTitle(job.First, job.Last));
            QCOMPARE(job.First, next); // the jobs cover the range without gap or overlap
            QVERIFY(job.Last >= job.First);
            next = job.Last + 1;
        }
        QCOMPARE(names, titles);
        QCOMPARE(percents, progress);
        if (!jobs.empty())
            QCOMPARE(jobs.back().Last, last);
    }

    // The whole run is the range from its first sheet to its last.
    void wholeRunIsARange()
    {
        for (const int rows : { 0, 1, 10, 11, 25, 1000 }) {
            // The last batch equals the number of rows and gives one job for the whole run. With
            // no rows, the range is 1 to 0, which is empty.
            for (const int batch : { 0, 1, 3, 10, rows }) {
                const auto whole = PrintPlan::Jobs(rows, batch);
                const auto range = PrintPlan::RangeJobs(1, rows, batch);
                // QCOMPARE leaves the test on a mismatch, so the loop below can use one index for
                // both lists.
                QCOMPARE(whole.size(), range.size());
                for (std::size_t i = 0; i < whole.size(); ++i) {
                    QCOMPARE(whole[i].First, range[i].First);
                    QCOMPARE(whole[i].Last, range[i].Last);
                    QCOMPARE(whole[i].Title, range[i].Title);
                    QCOMPARE(whole[i].Progress, range[i].Progress);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPrintRange)
#include "test_print_range.moc"
