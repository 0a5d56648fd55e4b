// The batch tool's reprints, continued numbering, print-room pacing and
// shared reading, all through the real executable.

#include "tests/support/BatchProcess.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/file.h>

namespace {

using Outcome = BatchProcess::Outcome;

// The executable as a user runs it: the program's own waits unless --wait
// says otherwise.
Outcome runBatch(const QStringList& args)
{
    return BatchProcess::Run(args);
}

// Builds the stdout that compose is expected to give for an example_a4.zif range: one six-digit,
// zero-padded value per line. Both ends are included and the sign of step picks the loop test, so
// sheets(563, 550, -1) gives 14 rows from 000563 down to 000550. A step of 0 must not be passed,
// since value would stand still.
QByteArray sheets(int from, int to, int step)
{
    QByteArray rows;
    for (int value = from; step > 0 ? value <= to : value >= to; value += step)
        rows += QByteArray::number(value).rightJustified(6, '0') + '\n';
    return rows;
}

// Replaces the file's whole content. The QFile closes when the function returns, so the bytes are
// on disk before a caller starts the tool on them. A failed check in here marks the running test
// as failed but returns from this helper alone; the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// One scheduler and one folder serve all tests of the class, so their traces add up. Tests that
// print note the job count first and look at the jobs after it, and tests that write into the
// folder use file names of their own. Expected numbers rest on the fixtures' start values: sheet n
// of example_a4.zif carries n - 1, and two_elements.zif starts at 000100 and 5.
class TestBatchRuns : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // two_elements.zif with other start values.
    QString layoutWith(const QString& name, const QByteArray& first, const QByteArray& second)
    {
        // The replacements match the fixture's text exactly, quotes included; were the captions in
        // the fixture to change, replace would find nothing and silently leave the old values.
        // They also run one after the other, so a first value of "5" would be caught by the second
        // replacement as well.
        QByteArray bytes = TestFiles::FixtureBytes(QStringLiteral("two_elements.zif"));
        bytes.replace("Caption = '000100'", "Caption = '" + first + "'");
        bytes.replace("Caption = '5'", "Caption = '" + second + "'");
        writeFile(path(name), bytes);
        return path(name);
    }

private slots:
    void initTestCase()
    {
        // An invalid folder would make the paths built from it meaningless, so this is checked
        // before anything else is set up. A failure in initTestCase keeps the test functions from
        // running.
        QVERIFY(m_dir.isValid());
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    // Each row holds a full command line and the reason expected after the program name. Apart
    // from the one mistake under test the arguments are meant to be in order, so that the reason
    // can come from that mistake alone.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        // A copy: were a usage error missed, advance would rewrite the file.
        const QString layout = path(QStringLiteral("usage.zif"));
        // QFile::copy refuses to overwrite, so a leftover of that name has to go first. The result
        // of remove is not checked because normally there is nothing to remove.
        QFile::remove(layout);
        QVERIFY(QFile::copy(TestFiles::Fixture(QStringLiteral("example_a4.zif")), layout));
        const QStringList compose { "compose", layout, "--pages", "1000" };
        QTest::newRow("from 0") << compose + QStringList { "--from", "0" }
                                << "--from takes a whole number from 1 to 10000, not '0'";
        QTest::newRow("to not a number") << compose + QStringList { "--to", "x" }
                                         << "--to takes a whole number from 1 to 10000, not 'x'";
        // Both numbers lie within 1 to 10000, so the plain range check passes; 1001 is refused
        // because the run has 1000 pages.
        QTest::newRow("to beyond the run")
            << compose + QStringList { "--from", "437", "--to", "1001" }
            << "--to 1001 is beyond the run's 1000 pages";
        QTest::newRow("from after to")
            << QStringList { "print", layout, "--pages", "1000", "--from", "451", "--to", "450" }
            << "--from 451 comes after the last sheet 450";
        // Without --to the last sheet is the run's own last one, here 10, and the message names
        // that number.
        QTest::newRow("from after the run") << QStringList { "export", layout, "--pages", "10",
            "--from", "11", "--output", "x.pdf" }
                                            << "--from 11 comes after the last sheet 10";
        QTest::newRow("from without value")
            << compose + QStringList { "--from" } << "--from needs a value";
        QTest::newRow("wait too long") << QStringList { "print", layout, "--pages", "1", "--wait",
            "3601" } << "--wait takes a whole number from 0 to 3600, not '3601'";
        // The -1 has to be read as the value of --wait, not as another option, for the message to
        // quote it.
        QTest::newRow("wait negative") << QStringList { "print", layout, "--pages", "1", "--wait",
            "-1" } << "--wait takes a whole number from 0 to 3600, not '-1'";
        // 0 is a valid wait, so the refusal is about the option itself and not its value. The same
        // goes for --to 3 with advance below, which would fit into its 5 pages.
        QTest::newRow("wait is print's")
            << compose + QStringList { "--wait", "0" } << "'--wait' is not an option of compose";
        QTest::newRow("range on check") << QStringList { "check", layout, "--from", "1" }
                                        << "'--from' is not an option of check";
        QTest::newRow("advance without pages")
            << QStringList { "advance", layout } << "advance needs --pages N";
        QTest::newRow("advance counts forward only") << QStringList { "advance", layout, "--pages",
            "5", "--reverse" } << "'--reverse' is not an option of advance";
        QTest::newRow("advance has no range") << QStringList { "advance", layout, "--pages", "5",
            "--to", "3" } << "'--to' is not an option of advance";
        QTest::newRow("advance pages 0") << QStringList { "advance", layout, "--pages", "0" }
                                         << "--pages takes a whole number from 1 to 10000, not '0'";
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        const Outcome r = runBatch(args);
        // Exit code 2 marks a wrong command line, as opposed to 1 for a run that was understood
        // and then failed, which advanceFailures expects.
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        // The usage text follows the reason on stderr, so the first line is compared exactly and
        // the rest is just searched for the advance synopsis.
        QCOMPARE(err.section(QLatin1Char('\n'), 0, 0), QStringLiteral("zifferon-batch: ") + reason);
        QVERIFY(err.contains(QStringLiteral("zifferon-batch advance LAYOUT.zif --pages N")));
        QCOMPARE(TestFiles::ReadAll(path(QStringLiteral("usage.zif"))),
            TestFiles::FixtureBytes(QStringLiteral("example_a4.zif")));
    }

    // Sheet numbers are positions in the run as printed: reversed, sheet 1
    // carries the highest value.
    void composeRange_data()
    {
        // Forward, sheet n of the 1000 carries n - 1, so 437 to 450 give 436 to 449. Reversed, it
        // carries 1000 - n, so the same sheets give 563 down to 550. A missing --from means sheet
        // 1 and a missing --to means sheet 1000.
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<QByteArray>("rows");
        QTest::newRow("437-450") << QStringList { "--from", "437", "--to", "450" }
                                 << sheets(436, 449, 1);
        QTest::newRow("437-450 reversed")
            << QStringList { "--from", "437", "--to", "450", "--reverse" } << sheets(563, 550, -1);
        QTest::newRow("from only") << QStringList { "--from", "996" } << sheets(995, 999, 1);
        QTest::newRow("to only") << QStringList { "--to", "3" } << sheets(0, 2, 1);
        QTest::newRow("to only reversed")
            << QStringList { "--to", "2", "--reverse" } << sheets(999, 998, -1);
        QTest::newRow("one sheet")
            << QStringList { "--from", "1000", "--to", "1000" } << sheets(999, 999, 1);
        QTest::newRow("whole run")
            << QStringList { "--from", "1", "--to", "1000" } << sheets(0, 999, 1);
    }

    void composeRange()
    {
        QFETCH(QStringList, range);
        QFETCH(QByteArray, rows);
        const Outcome r = runBatch(
            QStringList { "compose", TestFiles::Fixture("example_a4.zif"), "--pages", "1000" }
            + range);
        // Stderr is compared before the exit code, so that a failing run shows its error message
        // in the test log instead of a bare number.
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, rows);
    }

    // A jam at sheet 437 of 1000: the reprint sends sheets 437-450 with the
    // numbers they carried, titled by the run's own sheet numbers.
    void printRange_data()
    {
        // The 14 sheets split into jobs of ten counted from the first sheet sent: 437 to 446, then
        // 447 to 450. Progress goes by jobs, not sheets, so the first job reports 50 although it
        // holds 10 of the 14. Reversing changes the values but not the titles, which name sheet
        // positions.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<QList<int>>("values"); // per sheet, in print order
        QList<int> forward;
        QList<int> reversed;
        for (int sheet = 437; sheet <= 450; ++sheet) {
            forward << sheet - 1;
            reversed << 1000 - sheet;
        }
        const QStringList two { "Нумерация с 437 по 446", "Нумерация с 447 по 450" };
        const QStringList one { "Нумерация с 437 по 450" };
        QTest::newRow("jobs of ten")
            << QStringList {} << two << QStringList { "50", "100" } << forward;
        QTest::newRow("jobs of ten, reversed")
            << QStringList { "--reverse" } << two << QStringList { "50", "100" } << reversed;
        QTest::newRow("one job") << QStringList { "--single-job" } << one << QStringList { "100" }
                                 << forward;
        QTest::newRow("one job, reversed") << QStringList { "--single-job", "--reverse" } << one
                                           << QStringList { "100" } << reversed;
    }

    void printRange()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, progress);
        QFETCH(QList<int>, values);
        // Earlier rows and tests have left jobs in the shared scheduler, so this count marks where
        // the jobs of this run begin.
        const qsizetype before = m_cups->Jobs().size();
        const Outcome r
            = runBatch(QStringList { "print", TestFiles::Fixture("example_a4.zif"), "--pages",
                           "1000", "--from", "437", "--to", "450", "--wait", "0" }
                + options);
        // Progress is written to stderr, so a successful print leaves one line per job there;
        // comparing the whole text also rules out any extra message.
        QByteArray lines;
        for (const QString& percent : progress)
            lines += QStringLiteral("Отправлено на печать %1%\n").arg(percent).toUtf8();
        QCOMPARE(r.err, lines);
        QCOMPARE(r.code, 0);

        // WaitForJobs is given a total, so the earlier jobs are added to the number this run
        // should produce. The documents are read after the wait.
        QVERIFY(m_cups->WaitForJobs(int(before + titles.size())));
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QStringList names;
        QList<int> printed;
        for (const PrivateCups::Job& job : jobs) {
            names << job.Name;
            const int pages = PrivateCups::PdfPageCount(job.DocumentPath);
            for (int page = 1; page <= pages; ++page) {
                const QString text = PrivateCups::PdfText(job.DocumentPath, page).trimmed();
                // toInt reads decimal, so the zero padding drops out and "000436" becomes 436.
                // Text that is not a number gives 0, a value that none of the rows expects, so it
                // cannot pass for a good sheet.
                printed << text.toInt();
            }
        }
        QCOMPARE(names, titles);
        QCOMPARE(printed, values);
    }

    void exportRange()
    {
        const QString pdf = path(QStringLiteral("reprint.pdf"));
        // With both elements counting together, one run checks that the range and the reversal
        // apply to each of them. Sheets 437 to 450 make 14 pages, and page 1 of the PDF is sheet
        // 437, not sheet 1.
        const Outcome r = runBatch({ "export", TestFiles::Fixture("two_elements.zif"), "--pages",
            "1000", "--reverse", "--from", "437", "--to", "450", "--output", pdf });
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(PrivateCups::PdfPageCount(pdf), 14);
        // Reversed: sheet 437 carries the values of forward sheet 564.
        const QString first = PrivateCups::PdfText(pdf, 1);
        // Forward sheet 564 is 563 steps past the start: 100 + 563 = 663 and 5 + 563 = 568. The
        // last page, sheet 450, is forward sheet 551 and so 550 steps on: 650 and 555. Using
        // contains leaves open in which order the PDF yields the two texts.
        QVERIFY2(first.contains("000663") && first.contains("568"), qPrintable(first));
        const QString last = PrivateCups::PdfText(pdf, 14);
        QVERIFY2(last.contains("000650") && last.contains("555"), qPrintable(last));
    }

    // Tomorrow's layout: each start where today's run of N pages ended,
    // written as Save writes it; compose of it starts there.
    void advance()
    {
        const QString layout = layoutWith(QStringLiteral("today.zif"), "000100", "5");
        // The expected file is built from the output of format rather than from the source bytes,
        // because advance writes the layout anew and may lay out the text differently from the
        // fixture. Just the two captions are then moved on by 500.
        const Outcome format = runBatch({ "format", layout });
        QCOMPARE(format.code, 0);
        QByteArray expected = format.out;
        expected.replace("Caption = '000100'", "Caption = '000600'");
        expected.replace("Caption = '5'", "Caption = '505'");

        const QString tomorrow = path(QStringLiteral("tomorrow.zif"));
        const QByteArray today = TestFiles::ReadAll(layout);
        // The copy has to come before the in-place run: both start from today's values and must
        // end at the same result. Run the other way round, the copy would start at 000600.
        const Outcome copy
            = runBatch({ "advance", layout, "--pages", "500", "--output", tomorrow });
        QCOMPARE(copy.err, QByteArray());
        QCOMPARE(copy.code, 0);
        // One tab-separated line lists the new start values, and each keeps the width of its
        // caption: 000100 stays at six digits, while 5 grows to 505.
        QCOMPARE(copy.out, QByteArray("000600\t505\n"));
        QCOMPARE(TestFiles::ReadAll(tomorrow), expected);
        QCOMPARE(TestFiles::ReadAll(layout), today); // --output leaves the source alone

        const Outcome inPlace = runBatch({ "advance", layout, "--pages", "500" });
        QCOMPARE(inPlace.code, 0);
        QCOMPARE(inPlace.out, QByteArray("000600\t505\n"));
        QCOMPARE(TestFiles::ReadAll(layout), expected);

        const Outcome next = runBatch({ "compose", layout, "--pages", "2" });
        QCOMPARE(next.out, QByteArray("000600\t505\n000601\t506\n"));
        // Hidden files are listed too, so a temporary or backup file left beside either layout
        // under a name containing today or tomorrow would show up. The pattern filter keeps the
        // files of other tests out, and entryList sorts by name by default.
        QCOMPARE(QDir(m_dir.path()).entryList({ "*today*", "*tomorrow*" }, QDir::Files | QDir::Hidden),
            QStringList({ "today.zif", "tomorrow.zif" }));
    }

    // Values in tag order, whatever order the elements stand in on the page.
    void advanceListsValuesInTagOrder()
    {
        QByteArray bytes = TestFiles::FixtureBytes(QStringLiteral("two_elements.zif"));
        // The swap goes through X as a placeholder. Replacing 1 by 2 directly would leave two
        // elements with tag 2, and the next replacement would turn both into 1. Afterwards the
        // element starting at 5 has tag 1, so its value, 5 + 2 = 7, is listed before 000102.
        bytes.replace("Tag = 1", "Tag = X")
            .replace("Tag = 2", "Tag = 1")
            .replace("Tag = X", "Tag = 2");
        writeFile(path(QStringLiteral("swapped.zif")), bytes);
        const Outcome r
            = runBatch({ "advance", path(QStringLiteral("swapped.zif")), "--pages", "2" });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("7\t000102\n"));
    }

    // A failure writes nothing: the file stays byte for byte, no other file
    // appears, one error line.
    void advanceFailures_data()
    {
        // An empty output means advancing in place; otherwise it is a path below the row's own
        // folder, and %1 in the line stands for the full path.
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("line");
        // The first element could be advanced and the second cannot, so this row also shows that
        // no partly advanced layout is written.
        QTest::newRow("not a number") << QByteArray("000001") << QByteArray("abc") << QString()
                                      << "'abc' is not a valid integer value.";
        // 2147483000 + 1000 is 2147484000, past the 32-bit maximum of 2147483647. The message
        // quotes the last number that still fits, not the start value.
        QTest::newRow("32-bit limit")
            << QByteArray("2147483000") << QByteArray("1") << QString()
            << "'2147483647' cannot be counted up: the next number does not fit in 32 bits.";
        QTest::newRow("output folder missing")
            << QByteArray("000001") << QByteArray("1") << "no/such/folder/next.zif"
            << "Cannot create file %1. No such file or directory.";
    }

    void advanceFailures()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, output);
        QFETCH(QString, line);
        // A fresh folder per row lets the listing at the end demand that run.zif is the one file
        // in it, whatever a stray file might be called.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes = TestFiles::FixtureBytes(QStringLiteral("two_elements.zif"));
        bytes.replace("Caption = '000100'", "Caption = '" + first + "'");
        bytes.replace("Caption = '5'", "Caption = '" + second + "'");
        const QString layout = dir.filePath(QStringLiteral("run.zif"));
        writeFile(layout, bytes);
        QStringList args { "advance", layout, "--pages", "1000" };
        if (!output.isEmpty())
            args << "--output" << dir.filePath(output);
        const Outcome r = runBatch(args);
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        // Only the row with an output has a %1 to fill; calling arg on the other lines would make
        // Qt warn about a missing placeholder.
        const QString expected = output.isEmpty() ? line : line.arg(dir.filePath(output));
        QCOMPARE(QString::fromUtf8(r.err), expected + QLatin1Char('\n'));
        QCOMPARE(TestFiles::ReadAll(layout), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "run.zif" });
    }

    // Readers share a layout: twenty checks at once, while yet another
    // reader holds the file, all load it.
    void parallelReaders()
    {
        const QString layout = TestFiles::Fixture(QStringLiteral("two_elements.zif"));
        QFile reader(layout);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        // A flock lock belongs to the open file, so reader has to stay open until the runs are
        // done. LOCK_NB makes a conflicting lock fail the test at once instead of blocking it.
        QCOMPARE(::flock(reader.handle(), LOCK_SH | LOCK_NB), 0);

        std::vector<std::unique_ptr<QProcess>> runs;
        // All twenty are started before the first wait, so that they can overlap; waiting inside
        // this loop would run them one by one. The pointers are needed because a QProcess can be
        // neither copied nor moved.
        for (int i = 0; i < 20; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            BatchProcess::Start(*runs.back(), { "check", layout });
        }
        for (auto& run : runs) {
            QVERIFY(run->waitForFinished(120000));
            QCOMPARE(run->readAllStandardError(), QByteArray());
            QCOMPARE(run->exitCode(), 0);
        }
    }

    // A writer's lock keeps readers out: they wait a moment, then fail as
    // for any file that cannot be opened.
    void writerExcludesReaders()
    {
        const QString layout = layoutWith(QStringLiteral("saving.zif"), "000001", "1");
        const QByteArray bytes = TestFiles::ReadAll(layout);
        QFile writer(layout);
        QVERIFY(writer.open(QIODevice::ReadOnly));
        // The exclusive lock is held by this process through the open handle until the function
        // returns, so every run below meets it. Opening for reading is enough for flock and leaves
        // the layout's bytes alone.
        QCOMPARE(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
        for (const QString command : { "check", "compose" }) {
            QStringList args { command, layout };
            if (command == QLatin1String("compose"))
                args << "--pages"
                     << "2";
            const Outcome r = runBatch(args);
            QCOMPARE(r.code, 1);
            QCOMPARE(r.err, QStringLiteral("Cannot open file %1.\n").arg(layout).toUtf8());
        }
        // advance has to read the layout before it can write it, so it fails with the same message
        // as the readers, and the bytes compared afterwards are unchanged.
        const Outcome advance = runBatch({ "advance", layout, "--pages", "2" });
        QCOMPARE(advance.code, 1);
        QCOMPARE(advance.err, QStringLiteral("Cannot open file %1.\n").arg(layout).toUtf8());
        QCOMPARE(TestFiles::ReadAll(layout), bytes);
    }

    // --wait 0 really waits nothing: a hundred pages in ten jobs, which the
    // default pacing would spread over more than a minute and a half.
    void waitZero()
    {
        const qsizetype before = m_cups->Jobs().size();
        const Outcome r = runBatch(
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "100", "--wait", "0" });
        QCOMPARE(r.code, 0);
        // A hundred pages in jobs of ten make ten jobs and one progress line for each. The last
        // job's title, 91 to 100, shows that the run got to its end.
        QCOMPARE(r.err.count('\n'), 10);
        QVERIFY(m_cups->WaitForJobs(int(before + 10)));
        QCOMPARE(m_cups->Jobs().mid(before).last().Name, QStringLiteral("Нумерация с 91 по 100"));
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display; the tool itself runs
// as a separate process. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestBatchRuns)
#include "test_batch_runs.moc"
