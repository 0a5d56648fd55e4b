#include "model/Exceptions.h"
#include "scheduler/JobReport.h"
#include "tests/support/CsvRows.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

JobRecord record(int run, const QString& title, int first, int last, JobRecord::State state,
    const QString& reason = {})
{
    JobRecord r;
    r.Run = run;
    r.Title = title;
    r.Printer = QStringLiteral("Office, 2nd floor");
    r.JobId = 100 + first;
    r.FirstSheet = first;
    r.LastSheet = last;
    r.Copies = 2;
    r.Elements = { { QStringLiteral("1"), QStringLiteral("000437"), QStringLiteral("000446") },
        { QStringLiteral("2"), QStringLiteral("A-\"7\""), QStringLiteral("A-\"16\"") } };
    r.HandedOver = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7));
    r.JobState = state;
    r.Reason = reason;
    if (r.HasEnded())
        r.Ended = QDateTime(QDate(2026, 3, 1), QTime(9, 6, 0));
    return r;
}

} // namespace

// The jobs report: what a spreadsheet reads back, and a file that appears
// only complete.
class TestJobReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Every job and element is one row; commas and quotes in a reason
    // survive the quoting, a line break is written as #10; Russian stays
    // Russian.
    void rowsReadBackCellByCell()
    {
        const std::vector<JobRecord> records {
            record(1, QStringLiteral("Нумерация с 437 по 446"), 437, 446, JobRecord::State::Aborted,
                QStringLiteral("Jam, tray \"1\"\nopen the cover")),
            record(2, QStringLiteral("Пробный лист 25"), 25, 25, JobRecord::State::Processing)
        };
        const QByteArray csv = JobReport::Csv(records);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QList<QStringList> rows;
        QVERIFY2(CsvRows::Parse(csv, &rows), csv.constData());
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0],
            (QStringList { "Запуск", "Задание", "Принтер", "Номер задания", "С листа", "По лист",
                "Копий", "Элемент", "Первый номер", "Последний номер", "Состояние", "Передано",
                "Завершено", "Допечатано заданием" }));
        QCOMPARE(rows[1],
            (QStringList { "1", "Нумерация с 437 по 446", "Office, 2nd floor", "537", "437", "446",
                "2", "1", "000437", "000446", "прервано: Jam, tray \"1\"#10open the cover",
                "2026-03-01 09:05:07", "2026-03-01 09:06:00", "" }));
        QCOMPARE(rows[2].mid(7, 3), (QStringList { "2", "A-\"7\"", "A-\"16\"" }));
        QCOMPARE(rows[4],
            (QStringList { "2", "Пробный лист 25", "Office, 2nd floor", "125", "25", "25", "2", "2",
                "A-\"7\"", "A-\"16\"", "печатается", "2026-03-01 09:05:07", "", "" }));
    }

    // A job not printed names, in the last column, the reprints that took
    // its sheets over and have not failed; its state stays the scheduler's.
    void coveringJobsNamed()
    {
        std::vector<JobRecord> records {
            record(1, QStringLiteral("Нумерация с 1 по 30"), 1, 30, JobRecord::State::Aborted),
            record(2, QStringLiteral("Нумерация с 1 по 10"), 1, 10, JobRecord::State::Completed),
            record(2, QStringLiteral("Нумерация с 11 по 20"), 11, 20, JobRecord::State::Aborted),
            record(3, QStringLiteral("Нумерация с 11 по 20"), 11, 20, JobRecord::State::Pending),
            record(4, QStringLiteral("Нумерация с 21 по 30"), 21, 30, JobRecord::State::Completed)
        };
        records[1].ReprintOf = records[2].ReprintOf = records[3].ReprintOf = 1;
        records[1].JobId = 201;
        records[3].JobId = 300;
        QList<QStringList> rows;
        QVERIFY(CsvRows::Parse(JobReport::Csv(records), &rows));
        QCOMPARE(rows.size(), 11);
        QStringList covered;
        for (int i = 1; i < rows.size(); i += 2) {
            QCOMPARE(rows[i + 1].last(), rows[i].last()); // every element's row
            covered << rows[i][3] + QStringLiteral(": ") + rows[i].last();
        }
        // Run 4 was started by hand, not as a reprint of run 1.
        QCOMPARE(covered, (QStringList { "101: 201 300", "201: ", "111: 300", "300: ", "121: " }));
        QCOMPARE(rows[1][10], QStringLiteral("прервано"));
    }

    // Text from outside brings no control byte into the file: each is
    // written as a layout file writes it, and every row stays one line of
    // the same columns.
    void controlBytesWrittenVisibly()
    {
        JobRecord r = record(1, QStringLiteral("Нумерация\x1b[2J с 1 по 10"), 1, 10,
            JobRecord::State::Aborted, QStringLiteral("Jam\x1b[31m\a in tray\r\n2,\t\"3\"\x7f"));
        r.Printer = QStringLiteral("Office\nB");
        const QByteArray csv = JobReport::Csv({ r });
        QByteArray rest = csv;
        rest.replace("\r\n", "");
        for (const char c : rest)
            QVERIFY2(
                uchar(c) >= 0x20 && uchar(c) != 0x7F, csv.toPercentEncoding(" ,\"").constData());
        QList<QStringList> rows;
        QVERIFY2(CsvRows::Parse(csv, &rows), csv.constData());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(csv.count("\r\n"), 3);
        QCOMPARE(rows[1].size(), 14);
        QCOMPARE(rows[1][1], QStringLiteral("Нумерация#27[2J с 1 по 10"));
        QCOMPARE(rows[1][2], QStringLiteral("Office#10B"));
        QCOMPARE(rows[1][10], QStringLiteral("прервано: Jam#27[31m#7 in tray#13#102,#9\"3\"#127"));
    }

    // An end the scheduler gave no time for is the time a poll saw it, and
    // the cell says so; the scheduler's own time stands alone.
    void endSeenOnlyByAPollIsMarked_data()
    {
        QTest::addColumn<bool>("atPoll");
        QTest::addColumn<QString>("cell");
        QTest::newRow("scheduler's time") << false << QStringLiteral("2026-03-01 09:06:00");
        QTest::newRow("poll's time")
            << true << QStringLiteral("2026-03-01 09:06:00 (время опроса)");
    }

    void endSeenOnlyByAPollIsMarked()
    {
        QFETCH(bool, atPoll);
        QFETCH(QString, cell);
        JobRecord r
            = record(1, QStringLiteral("Нумерация с 1 по 10"), 1, 10, JobRecord::State::Completed);
        r.EndedAtPoll = atPoll;
        QList<QStringList> rows;
        QVERIFY(CsvRows::Parse(JobReport::Csv({ r }), &rows));
        for (const QStringList& row : rows.mid(1))
            QCOMPARE(row[12], cell);
        QCOMPARE(rows[0][12], QStringLiteral("Завершено"));
    }

    // A new file replaces the old one whole; one that cannot be written
    // leaves the old one as it was and says why.
    void writtenCompleteOrNotAtAll()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("jobs.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report\n");
        old.close();
        const std::vector<JobRecord> records { record(
            1, QStringLiteral("Нумерация с 1 по 10"), 1, 10, JobRecord::State::Completed) };
        JobReport::Write(path, records);
        QCOMPARE(TestFiles::ReadAll(path), JobReport::Csv(records));

        for (const QString& bad :
            { m_dir.filePath(QStringLiteral("missing/jobs.csv")), QStringLiteral("/dev/full") }) {
            try {
                JobReport::Write(bad, records);
                QFAIL(qPrintable(bad + QStringLiteral(" was written")));
            } catch (const EFCreateError& e) {
                QVERIFY2(
                    e.message().startsWith(QStringLiteral("Cannot create file \"%1\".").arg(bad)),
                    qPrintable(e.message()));
            }
        }
        QCOMPARE(TestFiles::ReadAll(path), JobReport::Csv(records));
    }
};

QTEST_GUILESS_MAIN(TestJobReport)
#include "test_job_report.moc"
