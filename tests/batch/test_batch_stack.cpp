/*
 * Runs the batch executable's stack command on a sheet of four numbered elements and checks that
 * the tickets get consecutive number ranges, so that the pile of one ticket position continues
 * where the previous pile ended. Each test that needs a layout writes a copy of the fixture into a
 * shared temporary directory, starts the process and compares exit code, output and error text.
 * Successful results are read back through compose, which prints the numbers sheet by sheet.
 * Failing runs must leave the layout's bytes as they were, with exit code 1 for a layout that
 * cannot be numbered and 2 for a bad command line.
 */
#include "tests/support/BatchProcess.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Outcome = BatchProcess::Outcome;

Outcome runBatch(const QStringList& args)
{
    return BatchProcess::Run(args);
}

// Reports failure as a bool because its caller returns a QString: QVERIFY returns without a value
// and would not compile there.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    // The local QFile closes, and so flushes, on return; the process started next therefore finds
    // the complete bytes on disk.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The four elements of the fixture lie on a 2 x 2 grid, created in the order
// lower right, upper left, lower left, upper right, all starting at "0001".
const char* const SheetFixture = "ticket_sheet_2x2.zif";

} // namespace

// The tests share m_dir but use different file names in it, so one test's stacked result never
// becomes another's input.
class TestBatchStack : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Replaces every occurrence of the quoted start value, so all four elements begin with the
    // same text. The defaults replace '0001' by itself and leave the fixture unchanged. Returns an
    // empty path if the copy cannot be written.
    QString copyOfSheet(
        const QString& name, const QByteArray& from = "'0001'", const QByteArray& to = "'0001'")
    {
        QByteArray bytes = TestFiles::FixtureBytes(QString::fromLatin1(SheetFixture));
        bytes.replace(from, to);
        const QString path = QDir(m_dir.path()).filePath(name);
        return writeFile(path, bytes) ? path : QString();
    }

private slots:
    // Qt Test runs none of the test functions if this check fails, so they can rely on the
    // directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every pile printed from the result starts where the one before ended:
    // compose shows each ticket's first value on sheet 1 and its last on the
    // last sheet, in every element of the ticket.
    void stacksRunOn_data()
    {
        QTest::addColumn<QString>("perTicket");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QList<int>>("ticketOfElement"); // in file order

        // The list gives the zero-based ticket of each element in file order: lower right is 3,
        // upper left 0, lower left 2, upper right 1. With 250 sheets, ticket index 3 starts at 3 *
        // 250 + 1 = 751 and ends at 1000.
        QTest::newRow("four tickets") << "1" << 250
                                      << QByteArray("1\t0001\t0250\n2\t0251\t0500\n"
                                                    "3\t0501\t0750\n4\t0751\t1000\n")
                                      << QList<int> { 3, 0, 2, 1 };
        // Two elements per ticket make each row of the grid one ticket, so both elements of a row
        // carry the same number: the upper row runs from 1 to 500, the lower from 501 to 1000.
        QTest::newRow("two tickets with stubs")
            << "2" << 500 << QByteArray("1\t0001\t0500\n2\t0501\t1000\n")
            << QList<int> { 1, 0, 1, 0 };
        // With a single sheet, first and last value coincide and the first and last composed rows
        // are the same row.
        QTest::newRow("one sheet") << "1" << 1
                                   << QByteArray("1\t0001\t0001\n2\t0002\t0002\n"
                                                 "3\t0003\t0003\n4\t0004\t0004\n")
                                   << QList<int> { 3, 0, 2, 1 };
    }

    void stacksRunOn()
    {
        QFETCH(QString, perTicket);
        QFETCH(int, pages);
        QFETCH(QByteArray, lines);
        QFETCH(QList<int>, ticketOfElement);

        const QString path = copyOfSheet(QStringLiteral("in_place.zif"));
        // Without --output the stack command rewrites the layout itself, which is why compose
        // below reads the same path.
        const Outcome r = runBatch(
            { "stack", path, "--pages", QString::number(pages), "--per-ticket", perTicket });
        // Compared before the exit code, so a failing run shows its message in the test log.
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, lines);

        QList<QByteArrayList> tickets;
        for (const QByteArray& line : lines.trimmed().split('\n'))
            tickets.append(line.split('\t'));
        // Turns the per-ticket ranges into rows in file order. For four tickets, sheet 1 must read
        // 0751, 0001, 0501, 0251 and sheet 250 must read 1000, 0250, 0750, 0500.
        QByteArrayList first;
        QByteArrayList last;
        for (const int ticket : ticketOfElement) {
            first.append(tickets[ticket][1]);
            last.append(tickets[ticket][2]);
        }

        const Outcome composed = runBatch({ "compose", path, "--pages", QString::number(pages) });
        QCOMPARE(composed.code, 0);
        const QByteArrayList rows = composed.out.trimmed().split('\n');
        // Must precede first() and last(), which need a list that is not empty.
        QCOMPARE(rows.size(), pages);
        QCOMPARE(rows.first(), first.join('\t'));
        QCOMPARE(rows.last(), last.join('\t'));
    }

    void outputLeavesTheLayoutAlone()
    {
        const QString path = copyOfSheet(QStringLiteral("source.zif"));
        const QByteArray before = TestFiles::ReadAll(path);
        const QString output = QDir(m_dir.path()).filePath(QStringLiteral("stacked.zif"));
        // Leaves out --per-ticket; the four output lines show that one element per ticket is the
        // default.
        const Outcome r = runBatch({ "stack", path, "--pages", "10", "--output", output });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("1\t0001\t0010\n2\t0011\t0020\n3\t0021\t0030\n4\t0031\t0040\n"));
        QCOMPARE(TestFiles::ReadAll(path), before);

        const Outcome composed = runBatch({ "compose", output, "--pages", "1" });
        // Lower right comes first in the file and belongs to the fourth ticket, hence 3 * 10 + 1 =
        // 0031 in front.
        QCOMPARE(composed.out, QByteArray("0031\t0001\t0021\t0011\n"));
        // Written as Save writes: the page at the origin, elements without
        // the colour the editor never assigned them.
        const QByteArray written = TestFiles::ReadAll(output);
        QVERIFY(
            written.startsWith("object Zalt_QuickRep: TQuickRep\r\n  Left = 1\r\n  Top = 1\r\n"));
        QVERIFY(!written.contains("Style.Color"));
    }

    // One error line, the error box's text; the layout keeps its bytes and no
    // output file appears.
    void failuresWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("line");

        QTest::newRow("three per ticket of four")
            << QByteArray("'0001'") << QStringList { "--pages", "10", "--per-ticket", "3" }
            << QStringLiteral("Элементов на листе: 4, элементов на билете: 3 — 4 не делится на 3.");
        QTest::newRow("start not a number")
            << QByteArray("'12a'") << QStringList { "--pages", "10" }
            << QStringLiteral("'12a' is not a valid integer value.");
        // Piles of 250 start at 2147483000, 2147483250 and 2147483500; the third would end at
        // 2147483749, past the largest signed 32-bit value, 2147483647.
        QTest::newRow("beyond the 32-bit limit")
            << QByteArray("'2147483000'") << QStringList { "--pages", "250" }
            << QStringLiteral(
                   "'2147483647' cannot be counted up: the next number does not fit in 32 bits.");
    }

    void failuresWriteNothing()
    {
        QFETCH(QByteArray, start);
        QFETCH(QStringList, options);
        QFETCH(QString, line);

        const QString path = copyOfSheet(QStringLiteral("failing.zif"), "'0001'", start);
        const QByteArray before = TestFiles::ReadAll(path);
        const QString output = QDir(m_dir.path()).filePath(QStringLiteral("never.zif"));
        // Tries both in-place writing and --output on one copy. The bytes read before the loop
        // serve both runs because the first must not have changed them.
        for (const QStringList& where : { QStringList {}, QStringList { "--output", output } }) {
            const Outcome r = runBatch(QStringList { "stack", path } + options + where);
            QCOMPARE(r.code, 1);
            QCOMPARE(QString::fromUtf8(r.err), line + QLatin1Char('\n'));
            QCOMPARE(r.out, QByteArray());
            QCOMPARE(TestFiles::ReadAll(path), before);
            QVERIFY(!QFile::exists(output));
        }
    }

    void usageErrors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no pages") << "stack" << QStringList {} << "stack needs --pages N";
        QTest::newRow("per ticket 0")
            << "stack" << QStringList { "--pages", "5", "--per-ticket", "0" }
            << "--per-ticket takes a whole number from 1 to 10000, not '0'";
        QTest::newRow("per ticket not a number")
            << "stack" << QStringList { "--pages", "5", "--per-ticket", "two" }
            << "--per-ticket takes a whole number from 1 to 10000, not 'two'";
        // The option stands last on the command line, so no argument follows that could be taken
        // as its value.
        QTest::newRow("per ticket without value")
            << "stack" << QStringList { "--pages", "5", "--per-ticket" }
            << "--per-ticket needs a value";
        QTest::newRow("empty output") << "stack" << QStringList { "--pages", "5", "--output", "" }
                                      << "--output needs a file name";
        QTest::newRow("reverse") << "stack" << QStringList { "--pages", "5", "--reverse" }
                                 << "'--reverse' is not an option of stack";
        QTest::newRow("per ticket elsewhere")
            << "compose" << QStringList { "--pages", "5", "--per-ticket", "2" }
            << "'--per-ticket' is not an option of compose";
    }

    // The layout is not touched.
    void usageErrors()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        QFETCH(QString, reason);
        const QString path = copyOfSheet(QStringLiteral("usage.zif"));
        const QByteArray before = TestFiles::ReadAll(path);
        const Outcome r = runBatch(QStringList { command, path } + options);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QByteArray());
        const QString err = QString::fromUtf8(r.err);
        // Only the first line holds the reason; the usage text checked next follows in the same
        // error output, for the compose row too.
        QCOMPARE(err.section(QLatin1Char('\n'), 0, 0), QStringLiteral("zifferon-batch: ") + reason);
        QVERIFY(err.contains(QStringLiteral("zifferon-batch stack   LAYOUT.zif --pages N")));
        QCOMPARE(TestFiles::ReadAll(path), before);
    }
};

// Uses a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestBatchStack)
#include "test_batch_stack.moc"
