// The bash completion of zifferon-batch, run by bash itself with Debian's
// bash-completion, in a folder of layout and other files, with printer names
// from a scheduler of the test's own.

#include "tests/support/PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Skipping depends on this path, and the driver script sources it as its first argument.
const QString kBashCompletion = QStringLiteral("/usr/share/bash-completion/bash_completion");

// Completes the last word of the command line, as pressing Tab there does.
const char* kDriver = R"(
source "$1" || exit 90
source "$2" || exit 91
shift 2
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
_zifferon_batch
printf '%s\n' "${COMPREPLY[@]}"
)";
} // namespace

// initTestCase() prepares the scheduler and the folder once, then completes() starts a fresh bash
// for each row, so no completion state passes from one row to the next.
class TestBashCompletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void completes_data();
    void completes();

private:
    // Two of the names begin with "off" and one does not, so a prefix can be seen to narrow the
    // list without reducing it to a single name.
    PrivateCups m_cups { { QStringLiteral("lab"), QStringLiteral("office"),
                             QStringLiteral("office_2") },
        QStringLiteral("office") };
    // The folder is removed together with the test object. Bash runs inside it, so the names
    // offered are the ones created in initTestCase().
    QTemporaryDir m_dir;
};

void TestBashCompletion::initTestCase()
{
    // A skip in initTestCase() skips the whole test class, so a machine without bash-completion
    // reports no failures.
    if (!QFileInfo::exists(kBashCompletion))
        QSKIP("bash-completion is not installed");
    QVERIFY2(m_cups.Start(), qPrintable(m_cups.ErrorString()));
    QVERIFY(m_dir.isValid());
    // The mix of suffixes shows the filtering: layouts, PDF and CSV files are each offered in
    // their own place, while notes.txt and a.zif.bak turn up in none of the expected lists.
    for (const char* name : { "a.zif", "b.zif", "notes.txt", "run.pdf", "jobs.csv", "a.zif.bak" }) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder is offered wherever files are, whatever suffix is wanted, since the file may lie
    // inside it.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("forms")));
}

// Expected lists must be written in sorted order, because completes() sorts what bash offers but
// not these. Dashes sort before letters, so options stand ahead of commands.
void TestBashCompletion::completes_data()
{
    QTest::addColumn<QStringList>("words"); // after the program's name; the last is being typed
    QTest::addColumn<QStringList>("expected");

    const QStringList layouts { "a.zif", "b.zif", "forms" };
    QTest::newRow("commands") << QStringList { "" }
                              << QStringList { "--help", "--version", "advance", "check", "compose",
                                     "export", "format", "print", "shift", "stack" };
    QTest::newRow("command prefix") << QStringList { "co" } << QStringList { "compose" };
    QTest::newRow("unknown command") << QStringList { "frobnicate", "" } << QStringList {};
    QTest::newRow("check: layout files") << QStringList { "check", "" } << layouts;
    // The 3 belongs to --pages and must not count as the layout, so layouts are still offered
    // after it.
    QTest::newRow("print: layout after options")
        << QStringList { "print", "--pages", "3", "" } << layouts;
    // format takes one layout and no options besides --help, so no second file is offered.
    QTest::newRow("format: nothing after the layout")
        << QStringList { "format", "a.zif", "" } << QStringList { "--help" };
    QTest::newRow("compose: options") << QStringList { "compose", "a.zif", "--" }
                                      << QStringList { "--from", "--help", "--pages", "--reverse",
                                             "--to" };
    // Once the layout is given, an empty word is enough to bring up the options; no dash has to be
    // typed.
    QTest::newRow("print: options") << QStringList { "print", "a.zif", "" }
                                    << QStringList { "--copies", "--follow", "--from", "--help", "--pages",
                                           "--printer", "--report", "--reverse", "--shift", "--single-job",
                                           "--to", "--wait" };
    // The twelve options of print less --reverse and --pages leave ten.
    QTest::newRow("print: options given are not offered again")
        << QStringList { "print", "a.zif", "--reverse", "--pages", "5", "--" }
        << QStringList { "--copies", "--follow", "--from", "--help", "--printer", "--report",
               "--shift", "--single-job", "--to", "--wait" };
    QTest::newRow("export: options") << QStringList { "export", "a.zif", "--" }
                                     << QStringList { "--from", "--help", "--output", "--pages",
                                            "--printer", "--reverse", "--to" };
    QTest::newRow("advance: options")
        << QStringList { "advance", "a.zif", "--" } << QStringList { "--help", "--output", "--pages" };
    // The same option wants different files by command: a layout for advance and stack, a PDF for
    // export.
    QTest::newRow("advance: output is a layout")
        << QStringList { "advance", "a.zif", "--output", "" } << layouts;
    // The value is free text, so an empty list is expected rather than file names or options.
    QTest::newRow("sheet: nothing offered")
        << QStringList { "print", "a.zif", "--from", "" } << QStringList {};
    // Both 9 and 3 are option values and are passed over when looking for the layout.
    QTest::newRow("print: layout after a range")
        << QStringList { "print", "--pages", "9", "--to", "3", "" } << layouts;
    QTest::newRow("printer names") << QStringList { "print", "a.zif", "--printer", "" }
                                   << QStringList { "lab", "office", "office_2" };
    QTest::newRow("printer prefix") << QStringList { "print", "a.zif", "--printer", "off" }
                                    << QStringList { "office", "office_2" };
    QTest::newRow("output: PDF files")
        << QStringList { "export", "a.zif", "--output", "" } << QStringList { "forms", "run.pdf" };
    QTest::newRow("report: CSV files")
        << QStringList { "print", "a.zif", "--report", "" } << QStringList { "forms", "jobs.csv" };
    QTest::newRow("print: layout after a report")
        << QStringList { "print", "--report", "jobs.csv", "" } << layouts;
    QTest::newRow("count: nothing offered")
        << QStringList { "print", "a.zif", "--copies", "" } << QStringList {};
    QTest::newRow("stack: options") << QStringList { "stack", "a.zif", "--" }
                                    << QStringList { "--help", "--output", "--pages", "--per-ticket" };
    QTest::newRow("stack: layout after a count")
        << QStringList { "stack", "--per-ticket", "2", "" } << layouts;
    QTest::newRow("stack: per ticket, nothing offered")
        << QStringList { "stack", "a.zif", "--per-ticket", "" } << QStringList {};
    // The first argument of shift is a printer, not a layout.
    QTest::newRow("shift: printer names")
        << QStringList { "shift", "" } << QStringList { "lab", "office", "office_2" };
    QTest::newRow("shift: nothing offered for the shift")
        << QStringList { "shift", "office", "" } << QStringList {};
    QTest::newRow("print: shift, nothing offered")
        << QStringList { "print", "a.zif", "--shift", "" } << QStringList {};
    // The value holds a comma and a minus sign, yet counts as one word and not as an option.
    QTest::newRow("print: layout after a shift")
        << QStringList { "print", "--shift", "1,-1", "" } << layouts;
    QTest::newRow("export: printer names")
        << QStringList { "export", "a.zif", "--printer", "o" } << QStringList { "office", "office_2" };
    QTest::newRow("stack: output is a layout file")
        << QStringList { "stack", "a.zif", "--output", "" } << layouts;
}

void TestBashCompletion::completes()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);

    QProcess bash;
    bash.setWorkingDirectory(m_dir.path());
    // After -c and the script, bash takes the next word as $0, so the two paths become $1 and $2.
    // The driver shifts them away, which leaves zifferon-batch as word 0. For "print", "a.zif" and
    // an empty word, COMP_CWORD is then 3.
    QStringList args { QStringLiteral("-c"), QString::fromLatin1(kDriver), QStringLiteral("bash"),
        kBashCompletion, QStringLiteral(ZIFFERON_BASH_COMPLETION),
        QStringLiteral("zifferon-batch") };
    bash.start(QStringLiteral("bash"), args + words);
    // Also false when bash could not be started.
    QVERIFY(bash.waitForFinished(30000));
    // Exit code 90 means that bash-completion could not be sourced, 91 the completion script under
    // test.
    QCOMPARE(bash.exitCode(), 0);

    // With no completions printf still prints one newline; skipping empty parts turns that into an
    // empty list.
    QStringList offered
        = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    offered.sort();
    QCOMPARE(offered, expected);
}

QTEST_GUILESS_MAIN(TestBashCompletion)
#include "test_bash_completion.moc"
