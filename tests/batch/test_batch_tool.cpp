/*
 * Exercises the batch tool's commands, partly in this process through runTool and partly as the
 * real executable through BatchProcess, and compares exit codes, standard output and standard
 * error. The expected codes are 0 for success, 1 for a failed run, 2 for wrong usage and 130 after
 * an interrupt. Printing goes to a private scheduler that initTestCase starts and the whole class
 * shares, so a printing test notes the job count before its run and looks just at what was added
 * after it. Files that tests write go to one temporary directory.
 */
#include "tests/support/BatchProcess.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"
#include "batch/BatchTool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {

struct Outcome
{
    // Matches none of the exit codes the tests expect, so an outcome that was not filled in cannot
    // pass for a real one.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool in-process with short print waits.
Outcome runTool(const QStringList& args)
{
    // The tool writes to these buffers instead of the process's own streams, which keeps the two
    // outputs apart. They are declared before the tool and so outlive it.
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    BatchTool tool(out, err);
    tool.SetPrintWaits(40, 10);
    Outcome outcome;
    outcome.code = tool.Run(args);
    outcome.out = out.data();
    outcome.err = err.data();
    return outcome;
}

// Builds the standard error text of a print run, one line for each percentage in the order given:
// "50" and "100" give two lines. The text is UTF-8, the encoding the tests compare in.
QByteArray progressLines(const QStringList& percents)
{
    QByteArray lines;
    for (const QString& p : percents)
        lines += (QStringLiteral("Отправлено на печать ") + p + QStringLiteral("%\n")).toUtf8();
    return lines;
}

} // namespace

class TestBatchTool : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

    // The scheduler keeps the jobs of earlier tests, so the first "before" entries are skipped.
    // This relies on Jobs() listing new jobs after the old ones.
    QList<PrivateCups::Job> jobsSince(qsizetype before) const { return m_cups->Jobs().mid(before); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Before any print code: CUPS_SERVER must point at our scheduler.
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    // Releases the scheduler as soon as the last test has run, ahead of the test object's own
    // destruction.
    void cleanupTestCase() { m_cups.reset(); }

    void usageErrors_data()
    {
        // "reason" is the first error line without the "zifferon-batch: " prefix, which the test
        // body adds.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        const QString layout = TestFiles::Fixture(QStringLiteral("example_a4.zif"));
        QTest::newRow("no command") << QStringList {} << "a command is missing";
        QTest::newRow("unknown command")
            << QStringList { "show", layout } << "unknown command 'show'";
        // 0 here and 10001 in the next row lie just outside the accepted range of 1 to 10000, one
        // at each end.
        QTest::newRow("pages 0") << QStringList { "compose", layout, "--pages", "0" }
                                 << "--pages takes a whole number from 1 to 10000, not '0'";
        QTest::newRow("pages 10001") << QStringList { "print", layout, "--pages", "10001" }
                                     << "--pages takes a whole number from 1 to 10000, not '10001'";
        // The leading dash does not turn "-5" into an option: after --pages it is taken as the
        // value, so the message is about the range and not about an unknown option.
        QTest::newRow("pages not a number") << QStringList { "compose", layout, "--pages",
            "-5" } << "--pages takes a whole number from 1 to 10000, not '-5'";
        QTest::newRow("copies 0") << QStringList { "print", layout, "--pages", "1", "--copies",
            "0" } << "--copies takes a whole number from 1 to 10000, not '0'";
        QTest::newRow("pages missing")
            << QStringList { "compose", layout } << "compose needs --pages N";
        QTest::newRow("pages without value")
            << QStringList { "compose", layout, "--pages" } << "--pages needs a value";
        QTest::newRow("layout missing")
            << QStringList { "compose", "--pages", "3" } << "compose needs a layout file";
        QTest::newRow("unknown option")
            << QStringList { "check", layout, "--bogus" } << "'--bogus' is not an option of check";
        QTest::newRow("short unknown option")
            << QStringList { "check", layout, "-x" } << "'-x' is not an option of check";
        // An option that print accepts is still refused when the command is compose; the check is
        // made per command.
        QTest::newRow("option of another command") << QStringList { "compose", layout, "--pages",
            "2", "--copies", "2" } << "'--copies' is not an option of compose";
        // The message repeats the second path as it was given, so it is built from the fixture's
        // path at run time.
        QTest::newRow("second layout") << QStringList { "check", layout, layout }
                                       << QStringLiteral("unexpected argument '%1'").arg(layout);
        QTest::newRow("export without output")
            << QStringList { "export", layout, "--pages", "2" } << "export needs --output FILE.pdf";
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        const Outcome r = runTool(args);
        // Code 2 lets a script tell a wrong command line from a run that failed, which ends with
        // 1.
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        // section(…, 0, 0) cuts out the first line. The usage text has to follow it on a line of
        // its own, hence the line feed in the next check.
        QCOMPARE(err.section(QLatin1Char('\n'), 0, 0), QStringLiteral("zifferon-batch: ") + reason);
        QVERIFY(err.contains(QStringLiteral("\nusage: zifferon-batch check")));
    }

    void helpAndVersion()
    {
        // The second list has no --pages, which print would otherwise demand; --help comes before
        // such checks and the run ends with 0.
        for (const QStringList& args :
            { QStringList { "--help" }, QStringList { "print", "x.zif", "--help" } }) {
            const Outcome r = runTool(args);
            QCOMPARE(r.code, 0);
            QVERIFY(r.err.isEmpty());
            // Help that was asked for goes to standard output, while the same usage text after an
            // error goes to standard error.
            QVERIFY(r.out.startsWith("usage: zifferon-batch check"));
        }
        const Outcome v = runTool({ "--version" });
        QCOMPARE(v.code, 0);
        // The version macro has to expand to a string literal, because it is joined with its
        // neighbours at compile time.
        QCOMPARE(v.out, QByteArray("zifferon-batch " ZIFFERON_VERSION "\n"));
    }

    // A failure is one line on standard error, exactly the error box's text,
    // and nothing on standard output.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        const QString broken = TestFiles::Fixture(QStringLiteral("broken.zif"));
        const QString gap = TestFiles::Fixture(QStringLiteral("tags_1_3.zif"));
        const QString empty = TestFiles::Fixture(QStringLiteral("no_elements.zif"));
        const QString example = TestFiles::Fixture(QStringLiteral("example_a4.zif"));
        // Nothing in this class creates this file, and the fresh temporary directory ensures that
        // no older one is there.
        const QString missing = QDir(m_dir.path()).filePath(QStringLiteral("missing.zif"));
        QTest::newRow("check broken")
            << QStringList { "check", broken } << "OBJECT expected on line 1.";
        QTest::newRow("format broken")
            << QStringList { "format", broken } << "OBJECT expected on line 1.";
        QTest::newRow("print broken")
            << QStringList { "print", broken, "--pages", "3" } << "OBJECT expected on line 1.";
        QTest::newRow("missing file") << QStringList { "check", missing }
                                      << QStringLiteral("Cannot open file %1.").arg(missing);
        QTest::newRow("compose tag gap") << QStringList { "compose", gap, "--pages", "2" }
                                         << "Data_ClientDataSet: Field '2' not found.";
        // One page and reversed order make no difference: the missing field stops the run just as
        // in the row above.
        QTest::newRow("compose tag gap reversed") << QStringList { "compose", gap, "--pages", "1",
            "--reverse" } << "Data_ClientDataSet: Field '2' not found.";
        // This is the row that the check for gap.pdf in failures() is about: an export that fails
        // must leave no file behind.
        QTest::newRow("export tag gap") << QStringList { "export", gap, "--pages", "2", "--output",
            QDir(m_dir.path()).filePath("gap.pdf") }
                                        << "Data_ClientDataSet: Field '2' not found.";
        QTest::newRow("print tag gap") << QStringList { "print", gap, "--pages", "2" }
                                       << "Data_ClientDataSet: Field '2' not found.";
        // With --single-job a layout without elements is an error, whereas the same layout printed
        // in tens succeeds and sends nothing, as printWithoutElementSendsNothing() shows.
        QTest::newRow("single job without element")
            << QStringList { "print", empty, "--pages", "3", "--single-job" }
            << "Data_ClientDataSet: Cannot perform this operation on a closed dataset.";
        QTest::newRow("unknown printer") << QStringList { "print", example, "--pages", "3",
            "--printer", "Nowhere" } << "Printer Nowhere not found.";
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        const qsizetype before = m_cups->Jobs().size();
        const Outcome r = runTool(args);
        QCOMPARE(QString::fromUtf8(r.err), line + QLatin1Char('\n'));
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(m_cups->Jobs().size(), before);
        // Checked for every row, though just the export row names this file.
        QVERIFY(!QFile::exists(QDir(m_dir.path()).filePath("gap.pdf")));
    }

    void checkLoads()
    {
        // The literals are converted to QString one by one as the loop runs, so the loop variable
        // is a value and not a reference. The list includes a page wider than the editor allows
        // and one without elements; both count as readable.
        for (const QString name :
            { "example_a4.zif", "two_elements.zif", "custom_2500.zif", "no_elements.zif" }) {
            const Outcome r = runTool({ "check", TestFiles::Fixture(name) });
            QCOMPARE(r.code, 0);
            // Success is silent: a script has the exit code alone to go by.
            QVERIFY(r.out.isEmpty());
            QVERIFY(r.err.isEmpty());
        }
    }

    // Save after a load writes the page at 1, 1 and leaves out the elements'
    // Style.Color lines; what format writes reads back to the same text.
    void formatWritesWhatSaveWould_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // The expected text is the fixture without its background lines. The pattern includes the
        // indentation and the CR LF, so a whole line goes and no blank one stays.
        QByteArray example = TestFiles::ReadAll(TestFiles::Fixture(QStringLiteral("example_a4.zif")));
        example.replace("    Style.Color = clWhite\r\n", "");
        QTest::newRow("example") << "example_a4.zif" << example;
        QByteArray two = TestFiles::ReadAll(TestFiles::Fixture(QStringLiteral("two_elements.zif")));
        two.replace("    Style.Color = clWhite\r\n", "");
        QTest::newRow("two elements") << "two_elements.zif" << two;
        // The empty expectation selects the other branch of the test, which checks fragments,
        // since this page comes out with a different size than the file has.
        QTest::newRow("custom 2500 mm") << "custom_2500.zif" << QByteArray();
    }

    void formatWritesWhatSaveWould()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        const Outcome r = runTool({ "format", TestFiles::Fixture(name) });
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.isEmpty());
        if (!expected.isEmpty()) {
            QCOMPARE(r.out, expected);
        } else {
            // The width box clamps 2500 mm to 2000; the file said Left 40, Top 30.
            QVERIFY(r.out.startsWith("object Zalt_QuickRep: TQuickRep\r\n  Left = 1\r\n  Top = "
                                     "1\r\n  Width = 7559\r\n"));
            // The list holds tenths of a millimetre, the length second and the width fourth: 2000
            // is 200 mm and 20000 is the clamped 2000 mm. The pixel width above agrees: 2000 * 96
            // / 25.4 = 7559.
            QVERIFY(r.out.contains("  Page.PaperSize = Custom\r\n  Page.Values = (\r\n    0\r\n    "
                                   "2000\r\n    0\r\n    20000\r\n"));
        }
        // The counts are equal only if each line feed has a carriage return before it, so no line
        // ends with a bare LF.
        QCOMPARE(r.out.count("\r\n"), r.out.count('\n'));

        const QString again = QDir(m_dir.path()).filePath(QStringLiteral("again.zif"));
        QFile file(again);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(r.out);
        // The second run opens the file by name, so the buffered bytes must be on disk by then.
        file.close();
        const Outcome second = runTool({ "format", again });
        QCOMPARE(second.code, 0);
        // Formatting must settle after one pass; otherwise a file would change each time it is
        // formatted.
        QCOMPARE(second.out, r.out);
    }

    void compose_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("table");
        const QString two = TestFiles::Fixture(QStringLiteral("two_elements.zif"));
        // One line per page, one column per element, separated by tabs. Each page adds its index
        // to the caption: on the third page 000100 becomes 000102, with the leading zeros kept,
        // and 5 becomes 7.
        QTest::newRow("two elements") << QStringList { "compose", two, "--pages", "3" }
                                      << QByteArray("000100\t5\n000101\t6\n000102\t7\n");
        // Reversing changes the order of the rows, not the numbers in them, so the run starts with
        // 000102 and ends with the captions as designed.
        QTest::newRow("reversed") << QStringList { "compose", two, "--pages", "3", "--reverse" }
                                  << QByteArray("000102\t7\n000101\t6\n000100\t5\n");
        QTest::newRow("one page") << QStringList { "compose", TestFiles::Fixture("example_a4.zif"), "--pages",
            "1" } << QByteArray("000000\n");
        QTest::newRow("custom page") << QStringList { "compose", TestFiles::Fixture("custom_2500.zif"),
            "--pages", "2" } << QByteArray("000000\n000001\n");
        // Without elements there are no columns and no rows either: five pages give empty output,
        // not five empty lines.
        QTest::newRow("no element") << QStringList { "compose", TestFiles::Fixture("no_elements.zif"),
            "--pages", "5" } << QByteArray();
    }

    void compose()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, table);
        const Outcome r = runTool(args);
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.isEmpty());
        QCOMPARE(r.out, table);
    }

    void composeLongRun()
    {
        // 10000 is the largest page count the tool takes.
        const Outcome r = runTool({ "compose", TestFiles::Fixture("two_elements.zif"), "--pages", "10000" });
        QCOMPARE(r.code, 0);
        const QList<QByteArray> rows = r.out.split('\n');
        QCOMPARE(rows.size(), 10001); // the last line ends with LF too
        // The last page has index 9999: 100 + 9999 = 10099, padded to six digits, and 5 + 9999 =
        // 10004.
        QCOMPARE(rows[9999], QByteArray("010099\t10004"));
        QVERIFY(rows.last().isEmpty());
    }

    void print_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("firstJobPages");
        QTest::addColumn<QString>("firstSheet"); // text on the first sheet of the first job
        // A run is cut into jobs of ten pages, so 25 pages give jobs of 10, 10 and 5.
        const QStringList three { "Нумерация с 1 по 10", "Нумерация с 11 по 20",
            "Нумерация с 21 по 25" };
        // Each percentage is the share of jobs sent, rounded down: 1 of 3 gives 33 and 2 of 3
        // gives 66. These options name no printer, and the job is expected in Zifferon_B.
        QTest::newRow("25 pages in tens")
            << QStringList { "--pages", "25" } << three << QStringList { "33", "66", "100" }
            << "Zifferon_B" << 1 << 10 << "000000";
        // The titles still count upwards when the pages are reversed. The first sheet shows the
        // difference: it carries the last number, 0 + 24.
        QTest::newRow("reversed") << QStringList { "--pages", "25", "--reverse" } << three
                                  << QStringList { "33", "66", "100" } << "Zifferon_B" << 1 << 10
                                  << "000024";
        // One job means one title, one progress line, and all 25 pages in the first document.
        QTest::newRow("single job") << QStringList { "--pages", "25", "--single-job" }
                                    << QStringList { "Нумерация с 1 по 25" }
                                    << QStringList { "100" } << "Zifferon_B" << 1 << 25 << "000000";
        // Copies are a setting of the job and do not lengthen the document: the first one still
        // has 10 pages. Eleven pages make two jobs, hence 50 and 100, and the last title names a
        // range of one page.
        QTest::newRow("named queue, copies")
            << QStringList { "--pages", "11", "--printer", "Zifferon_C", "--copies", "3" }
            << QStringList { "Нумерация с 1 по 10", "Нумерация с 11 по 11" }
            << QStringList { "50", "100" } << "Zifferon_C" << 3 << 10 << "000000";
        QTest::newRow("first queue") << QStringList { "--pages", "1", "--printer", "Zifferon_A" }
                                     << QStringList { "Нумерация с 1 по 1" }
                                     << QStringList { "100" } << "Zifferon_A" << 1 << 1 << "000000";
    }

    void print()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, percents);
        QFETCH(QString, printer);
        QFETCH(int, copies);
        QFETCH(int, firstJobPages);
        QFETCH(QString, firstSheet);
        const qsizetype before = m_cups->Jobs().size();
        const Outcome r = runTool(QStringList { "print", TestFiles::Fixture("example_a4.zif") } + options);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(QString::fromUtf8(r.err), QString::fromUtf8(progressLines(percents)));

        // The tool may return before the scheduler lists the jobs, so the test waits for the
        // expected number before it reads them.
        QVERIFY(m_cups->WaitForJobs(int(before + titles.size())));
        const QList<PrivateCups::Job> jobs = jobsSince(before);
        QStringList names;
        for (const PrivateCups::Job& job : jobs) {
            names << job.Name;
            QCOMPARE(job.Printer, printer);
            QCOMPARE(job.Copies, copies);
        }
        // Comparing the whole list checks the number of jobs and their order as well as the
        // titles.
        QCOMPARE(names, titles);
        const QString first = jobs.first().DocumentPath;
        QCOMPARE(PrivateCups::PdfPageCount(first), firstJobPages);
        // Text is read from page 1 of the first document, which tells a reversed run from a plain
        // one. On failure the page's text is shown.
        QVERIFY2(PrivateCups::PdfText(first, 1).contains(firstSheet),
            qPrintable(PrivateCups::PdfText(first, 1)));
    }

    void printWithoutElementSendsNothing()
    {
        const qsizetype before = m_cups->Jobs().size();
        const Outcome r = runTool({ "print", TestFiles::Fixture("no_elements.zif"), "--pages", "3" });
        QCOMPARE(r.code, 0);
        // The run still reports its end at 100 percent although no job was made.
        QCOMPARE(r.err, progressLines({ "100" }));
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    // A job the queue refuses ends the run: the progress of the jobs taken
    // (none here), then the reason as the last line, exit 1.
    void refusedJobFails()
    {
        QVERIFY(m_cups->RejectJobs(QStringLiteral("Zifferon_A")));
        const Outcome r = runTool(
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "25", "--printer", "Zifferon_A" });
        // The queue is opened again before any result is compared. A failed comparison leaves the
        // function at once, and later tests would then find the queue closed.
        QVERIFY(m_cups->AcceptJobs(QStringLiteral("Zifferon_A")));
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        const QList<QByteArray> lines = r.err.split('\n');
        QCOMPARE(lines.size(), 2); // no progress for the refused job: the reason and the final LF
        // Just the start of the line is compared; what follows is the reason for the refusal.
        QVERIFY2(QString::fromUtf8(lines[0]).startsWith(QStringLiteral(
                     "The job \"Нумерация с 1 по 10\" was not accepted by Zifferon_A")),
            r.err.constData());
    }

    void exportPdf()
    {
        const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("run.pdf"));
        const Outcome r = runTool({ "export", TestFiles::Fixture("two_elements.zif"), "--pages", "12",
            "--reverse", "--output", pdf });
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.isEmpty()); // no bar when standard error is no terminal
        QCOMPARE(PrivateCups::PdfPageCount(pdf), 12);
        const QString firstSheet = PrivateCups::PdfText(pdf, 1);
        // Reversed, the first sheet is page 12: 100 + 11 = 111 and 5 + 11 = 16. Neither text
        // contains the other, so both elements must have been drawn.
        QVERIFY2(
            firstSheet.contains("000111") && firstSheet.contains("16"), qPrintable(firstSheet));
        const QString lastSheet = PrivateCups::PdfText(pdf, 12);
        QVERIFY2(lastSheet.contains("000100") && lastSheet.contains("5"), qPrintable(lastSheet));
        QVERIFY(!lastSheet.contains("000111"));
        // Hidden files are listed too, so a leftover work file with "run" in its name would fail
        // the test as well.
        QCOMPARE(
            QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter("run"), QStringList { "run.pdf" });

        const QString none = QDir(m_dir.path()).filePath(QStringLiteral("none.pdf"));
        const Outcome empty
            = runTool({ "export", TestFiles::Fixture("no_elements.zif"), "--pages", "3", "--output", none });
        QCOMPARE(empty.code, 0);
        // Nothing to export is a success, yet no empty document is written.
        QVERIFY(!QFile::exists(none));

        // The parent directories do not exist, and export does not create them; it fails with the
        // path in its message.
        const QString nowhere = QDir(m_dir.path()).filePath(QStringLiteral("no/such/dir/x.pdf"));
        const Outcome failed
            = runTool({ "export", TestFiles::Fixture("example_a4.zif"), "--pages", "1", "--output", nowhere });
        QCOMPARE(failed.code, 1);
        QVERIFY(failed.out.isEmpty());
        QVERIFY2(failed.err.startsWith("Cannot create file \"" + nowhere.toUtf8() + "\"."),
            failed.err.constData());
        // A single line feed means a single line, however long the reason after the prefix is.
        QCOMPARE(failed.err.count('\n'), 1);
    }

    // The real executable: exit codes, and results apart from errors.
    void executable_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err"); // a prefix
        QTest::newRow("broken") << QStringList { "check", TestFiles::Fixture("broken.zif") } << 1
                                << QByteArray() << QByteArray("OBJECT expected on line 1.\n");
        QTest::newRow("compose") << QStringList { "compose", TestFiles::Fixture("two_elements.zif"), "--pages",
            "2" } << 0 << QByteArray("000100\t5\n000101\t6\n")
                                 << QByteArray();
        // Qt's own -reverse/--reverse must not swallow the tool's option.
        QTest::newRow("compose reversed") << QStringList { "compose", TestFiles::Fixture("two_elements.zif"),
            "--pages", "2", "--reverse" } << 0 << QByteArray("000101\t6\n000100\t5\n")
                                          << QByteArray();
        // The usage text follows the first line here, so the row gives just the beginning of what
        // is expected.
        QTest::newRow("usage") << QStringList { "compose", TestFiles::Fixture("two_elements.zif"), "--pages",
            "0" } << 2 << QByteArray()
                               << QByteArray("zifferon-batch: --pages takes");
    }

    void executable()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const BatchProcess::Outcome r = BatchProcess::Run(args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, out);
        const QByteArray& stderrText = r.err;
        // Three ways to compare: an empty expectation demands silence, a failed run with code 1
        // must match in full, and a usage error needs only its beginning to match.
        if (err.isEmpty())
            QCOMPARE(stderrText, QByteArray());
        else if (code == 1)
            QCOMPARE(stderrText, err);
        else
            QVERIFY2(stderrText.startsWith(err), stderrText.constData());
    }

    // Ctrl-C during the first job's wait stops as the Stop button does: the
    // first job prints, no second one starts.
    void interruptStopsAfterTheJobBeingSent()
    {
        const qsizetype before = m_cups->Jobs().size();
        QProcess process;
        // The waits are passed to the child process at its start. They are long, so that the
        // signal below arrives while the tool is still waiting after the first job.
        QVERIFY(BatchProcess::Start(process,
            { "print", TestFiles::Fixture("example_a4.zif"), "--pages", "25" }, BatchRunOptions::Waits(QStringLiteral("4000,20"))));
        // The first progress line shows that job 1 of 3 has been sent. A signal sent before it
        // might stop the tool with nothing printed.
        QCOMPARE(BatchProcess::FirstErrorLine(process), progressLines({ "33" }));
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(60000));
        // The tool has to handle the signal and leave by itself; a process killed by it would be
        // reported as a crash. 130 is the shell convention of 128 plus the signal number, 2.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        // The first line has been read already, so any further text would mean more progress or an
        // error message.
        QVERIFY(process.readAllStandardError().isEmpty());
        QVERIFY(process.readAllStandardOutput().isEmpty());
        const QList<PrivateCups::Job> jobs = jobsSince(before);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().Name, QStringLiteral("Нумерация с 1 по 10"));
        // The job in hand is finished whole: all ten of its pages are there.
        QCOMPARE(PrivateCups::PdfPageCount(jobs.first().DocumentPath), 10);
    }
};

QTEST_MAIN(TestBatchTool)
#include "test_batch_tool.moc"
