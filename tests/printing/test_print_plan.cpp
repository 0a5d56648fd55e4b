/*
 * Tests how PrintPlan splits a number of rows into print jobs of at most a batch each, with a
 * title and a progress percentage for every job. The jobs must follow each other without a gap
 * from row 1 to the last row, and JobCount must agree with the list that Jobs returns.
 */
#include "printing/PrintPlan.h"

#include <QtTest>

class TestPrintPlan : public QObject
{
    Q_OBJECT

private slots:
    void jobs_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("batch");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("progress");
        // Progress is the share of jobs sent, cut to a whole number: one of three is 33, two are
        // 66. It counts jobs and not pages, so the short last job weighs as much as the others.
        QTest::newRow("25 in tens") << 25 << 10
                                    << QStringList{"Нумерация с 1 по 10", "Нумерация с 11 по 20", "Нумерация с 21 по 25"}
                                    << QList<int>{33, 66, 100};
        QTest::newRow("10 in tens") << 10 << 10 << QStringList{"Нумерация с 1 по 10"} << QList<int>{100};
        QTest::newRow("11 in tens") << 11 << 10 << QStringList{"Нумерация с 1 по 10", "Нумерация с 11 по 11"}
                                    << QList<int>{50, 100};
        QTest::newRow("25 as one job") << 25 << 25 << QStringList{"Нумерация с 1 по 25"} << QList<int>{100};
        QTest::newRow("one page") << 1 << 10 << QStringList{"Нумерация с 1 по 1"} << QList<int>{100};
        QTest::newRow("7 in threes") << 7 << 3
                                     << QStringList{"Нумерация с 1 по 3", "Нумерация с 4 по 6", "Нумерация с 7 по 7"}
                                     << QList<int>{33, 66, 100};
        // A batch size of zero means no splitting, so all rows go into one job.
        QTest::newRow("no batch size: one job") << 4 << 0 << QStringList{"Нумерация с 1 по 4"} << QList<int>{100};
        // Without rows there is no job at all, not one empty job.
        QTest::newRow("no rows") << 0 << 10 << QStringList{} << QList<int>{};
    }

    void jobs()
    {
        QFETCH(int, rows);
        QFETCH(int, batch);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, progress);
        const auto jobs = PrintPlan::Jobs(rows, batch);
        QCOMPARE(PrintPlan::JobCount(rows, batch), titles.size());
        QCOMPARE(int(jobs.size()), titles.size());
        int next = 1;
        for (size_t i = 0; i < jobs.size(); ++i) {
            QCOMPARE(jobs[i].Title, titles[int(i)]);
            QCOMPARE(jobs[i].Title, PrintPlan::JobTitle(jobs[i].First, jobs[i].Last));
            QCOMPARE(int(jobs[i].Progress), progress[int(i)]);
            QCOMPARE(jobs[i].First, next); // ranges follow each other without gap or overlap
            next = jobs[i].Last + 1;
        }
        if (!jobs.empty())
            QCOMPARE(jobs.back().Last, rows);
    }

    void progressText()
    {
        QCOMPARE(PrintPlan::ProgressText(33), QStringLiteral("Отправлено на печать 33%"));
        QCOMPARE(PrintPlan::ProgressText(100), QStringLiteral("Отправлено на печать 100%"));
        // 1000 jobs: truncation, never rounding up before the last job.
        QCOMPARE(int(PrintPlan::ProgressAfter(998, 1000)), 99);
        QCOMPARE(int(PrintPlan::ProgressAfter(999, 1000)), 100);
    }
};

QTEST_GUILESS_MAIN(TestPrintPlan)
#include "test_print_plan.moc"
