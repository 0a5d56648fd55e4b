/*
 * Starts the tool as a child process for each run and judges it by its exit code, its two output
 * streams and what it leaves on disk. Arguments go through QProcess, or through a shell script
 * where a name must hold a byte that UTF-8 cannot. A slot ending in _data builds the rows that the
 * slot of the same name fetches, and some of these also make the FIFOs, device nodes or layouts
 * their rows point to. The private CUPS and the temporary folder live for the whole run, so
 * printing tests count from the jobs already there and file names must not clash between tests.
 * The exit codes expected are 0 for success, 1 for a failed operation and 2 for a usage error.
 */
#include "tests/support/BatchProcess.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"
#include "batch/BatchOptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The real zifferon-batch executable given what a careless or hostile caller
// might hand it: options Qt knows too, odd file names, special files.
namespace {

using Outcome = BatchProcess::Outcome;

Outcome finish(QProcess& process)
{
    return BatchProcess::Finish(process);
}

// Short print waits, so runs that print end quickly.
void startBatch(QProcess& process, const QStringList& args)
{
    BatchProcess::Start(process, args, BatchRunOptions::Waits(QStringLiteral("40,10")));
}

// Blocks until the tool has ended. A test that has to read a FIFO meanwhile, or to change the
// child before it starts, uses startBatch and finish on a QProcess of its own.
Outcome runBatch(const QStringList& args)
{
    QProcess process;
    startBatch(process, args);
    return finish(process);
}

// QProcess passes arguments as UTF-8; a name that is not UTF-8 has to come
// from the shell. The script sees the executable as $0 and the temporary
// folder as $1.
Outcome runInShell(const QString& dir, const QString& script)
{
    QProcess process;
    // sh -c takes the words after the script as $0, $1 and so on, so neither path is pasted into
    // the script text and neither needs quoting for it.
    process.start(QStringLiteral("/bin/sh"),
        { "-c", script, BatchProcess::Executable(), dir });
    return finish(process);
}

// The name is taken as bytes because a QString name would be encoded as UTF-8 on its way to the
// system, and a lone 0xFF byte could not be given. An existing file is emptied first, so a test
// can write the same name for each of its rows.
bool writeFile(const QByteArray& nativeName, const QByteArray& bytes)
{
    const int fd = ::open(nativeName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure and is not continued; an error returns -1, which equals no
    // size.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() stands first in the condition so that the descriptor is released even when the write
    // has failed.
    return ::close(fd) == 0 && written;
}

// The file type at path, 0 when there is nothing.
mode_t fileType(const QString& path)
{
    struct stat info
    {
    };
    // lstat() does not follow a symbolic link, so a link is reported as S_IFLNK whatever it points
    // to; exportReplacesRegularFiles needs this to see that a link is still a link.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// What format should print for a fixture: the same bytes without the lines that set the white
// colour. The match takes in the four spaces and the CR LF, so a line indented otherwise stays.
QByteArray formatted(const QString& fixture)
{
    QByteArray text = TestFiles::FixtureBytes(fixture);
    return text.replace("    Style.Color = clWhite\r\n", "");
}

} // namespace

// QtTest runs the slots on one object, so both members keep their state from one test to the next.
class TestBatchHostile : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

    QString inDir(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        // When a check in initTestCase fails, QtTest runs none of the tests, so a scheduler that
        // cannot start gives one failure with its reason instead of one for each printing test.
        QVERIFY(m_dir.isValid());
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase()
    {
        m_cups.reset();
        // QTemporaryDir names files through UTF-8 and could not remove these.
        const QByteArray dir = QFile::encodeName(m_dir.path());
        // The hex escape ends at the dot, which is no hex digit, so each name holds the single
        // byte 0xFF. A file is missing when its test did not run, and the failed unlink then does
        // not matter.
        for (const char* name : { "/bad\xff.zif", "/out\xff.pdf" })
            ::unlink((dir + name).constData());
    }

    // Every documented option reaches the tool, none is taken by Qt on the way.
    void documentedOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        const QString two = TestFiles::Fixture(QStringLiteral("two_elements.zif"));
        QTest::newRow("check") << QStringList { "check", two } << QByteArray();
        QTest::newRow("format") << QStringList { "format", two } << formatted("two_elements.zif");
        // compose prints a line for each page with the elements' values split by a tab. Both
        // values go up by one a page: page 1 has 000100 and 5, page 3 has 000102 and 7.
        QTest::newRow("compose") << QStringList { "compose", two, "--pages", "3" }
                                 << QByteArray("000100\t5\n000101\t6\n000102\t7\n");
        QTest::newRow("compose --reverse") << QStringList { "compose", two, "--pages", "3",
            "--reverse" } << QByteArray("000102\t7\n000101\t6\n000100\t5\n");
        // The option stands before the file name here, and the two pages still come out last
        // first: 000101, then 000100.
        QTest::newRow("--reverse first") << QStringList { "compose", "--reverse", two, "--pages",
            "2" } << QByteArray("000101\t6\n000100\t5\n");
        // The expected text is taken from BatchOptions itself, so a new wording of the usage needs
        // no change in these rows.
        QTest::newRow("--help") << QStringList { "--help" } << BatchOptions::Usage().toUtf8();
        QTest::newRow("-h") << QStringList { "-h" } << BatchOptions::Usage().toUtf8();
        // export is given neither --pages nor --output here; a request for help has to win over
        // what is missing and exit with 0.
        QTest::newRow("command --help")
            << QStringList { "export", two, "--help" } << BatchOptions::Usage().toUtf8();
        // The macro is joined to the text beside it by the compiler, so it has to expand to a
        // quoted string.
        QTest::newRow("--version")
            << QStringList { "--version" } << QByteArray("zifferon-batch " ZIFFERON_VERSION "\n");
    }

    void documentedOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        const Outcome r = runBatch(args);
        // The error stream is compared before the exit code, so a failing row shows the tool's own
        // message and not just a number.
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, out);
    }

    void printOptions_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("firstSheet");
        // The first sheet is expected to show 000010 for 11 pages, and the next row 000011 for 12,
        // one less than the page count each time. The first job here is titled 1 to 10 all the
        // same: the title counts sheets in printing order and does not name the numbers on them.
        QTest::newRow("printer, copies, reverse") << QStringList { "--pages", "11", "--printer",
            "Zifferon_C", "--copies", "2",
            "--reverse" } << QStringList { "Нумерация с 1 по 10", "Нумерация с 11 по 11" }
                                                  << "Zifferon_C" << 2 << "000010";
        // Neither --printer nor --copies is given, so this row also fixes the defaults: the queue
        // Zifferon_B and one copy. Twelve pages would otherwise be split after the tenth, as in
        // the row above.
        QTest::newRow("single job, reverse")
            << QStringList { "--single-job", "--reverse", "--pages", "12" }
            << QStringList { "Нумерация с 1 по 12" } << "Zifferon_B" << 1 << "000011";
    }

    void printOptions()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, titles);
        QFETCH(QString, printer);
        QFETCH(int, copies);
        QFETCH(QString, firstSheet);
        // Jobs of earlier tests stay in the list, so this run's own are those from this index on.
        const qsizetype before = m_cups->Jobs().size();
        const Outcome r
            = runBatch(QStringList { "print", TestFiles::Fixture("example_a4.zif") } + options);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());
        // The wait is for the total, not for the new jobs alone: with 3 jobs before and two titles
        // it waits for 5.
        QVERIFY(m_cups->WaitForJobs(int(before + titles.size())));
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QStringList names;
        for (const PrivateCups::Job& job : jobs) {
            names << job.Name;
            QCOMPARE(job.Printer, printer);
            QCOMPARE(job.Copies, copies);
        }
        // Comparing whole lists checks the number of jobs and their order too. No row has an empty
        // title list, so once this holds jobs.first() below has a job to return.
        QCOMPARE(names, titles);
        const QString text = PrivateCups::PdfText(jobs.first().DocumentPath, 1);
        QVERIFY2(text.contains(firstSheet), qPrintable(text));
    }

    void exportOptions()
    {
        const QString pdf = inDir(QStringLiteral("options.pdf"));
        const Outcome r = runBatch({ "export", "--reverse", TestFiles::Fixture("two_elements.zif"),
            "--output", pdf, "--pages", "12" });
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(PrivateCups::PdfPageCount(pdf), 12);
        const QString first = PrivateCups::PdfText(pdf, 1);
        // The fixture starts at 000100, so page 12 carries 000111, and reversed it is the first
        // page of the PDF.
        QVERIFY2(first.contains("000111"), qPrintable(first));
    }

    // Qt's own command-line options are nothing to the tool: each is a usage
    // error like any other unknown option.
    void qtOptionsAreUnknown_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        const QString two = TestFiles::Fixture(QStringLiteral("two_elements.zif"));
        // This command is complete and valid by itself, so the option added to it is the one thing
        // the tool can object to.
        const QStringList compose { "compose", two, "--pages", "3" };
        // Qt's GUI application takes -reverse out of the arguments as its switch to a
        // right-to-left layout. If that happened here, the rest would be a valid command, the run
        // would exit with 0 and the mistyped option would go unnoticed.
        QTest::newRow("-reverse") << compose + QStringList { "-reverse" }
                                  << "'-reverse' is not an option of compose";
        QTest::newRow("-platform") << compose + QStringList { "-platform", "xcb" }
                                   << "'-platform' is not an option of compose";
        // Qt reads its own options with one dash or with two, so both spellings have a row.
        QTest::newRow("--platform") << compose + QStringList { "--platform", "offscreen" }
                                    << "'--platform' is not an option of compose";
        QTest::newRow("-qwindowgeometry") << compose + QStringList { "-qwindowgeometry", "9x9" }
                                          << "'-qwindowgeometry' is not an option of compose";
        QTest::newRow("-style") << QStringList { "check", two, "-style", "fusion" }
                                << "'-style' is not an option of check";
        QTest::newRow("-session") << QStringList { "check", two, "-session", "x" }
                                  << "'-session' is not an option of check";
        // --reverse is a real option of compose, print and export; this row shows that options are
        // checked against the command they are given to.
        QTest::newRow("--reverse on check")
            << QStringList { "check", two, "--reverse" } << "'--reverse' is not an option of check";
    }

    void qtOptionsAreUnknown()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        const Outcome r = runBatch(args);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        // Just the first line is compared, since the usage text follows it after an error with
        // code 2.
        QCOMPARE(QString::fromUtf8(r.err.left(r.err.indexOf('\n'))),
            QStringLiteral("zifferon-batch: ") + reason);
    }

    // A file name is the bytes given, UTF-8 or not, in the error line too.
    void nameThatIsNotUtf8_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // The octal escape \377 makes printf write the byte 0xFF, which never occurs in UTF-8.
        // exec puts the tool in the shell's place, so the exit code read is the tool's own.
        QTest::newRow("check") << R"sh(exec "$0" check "$1/$(printf 'bad\377.zif')")sh" << 0
                               << QByteArray() << QByteArray();
        QTest::newRow("compose")
            << R"sh(exec "$0" compose "$1/$(printf 'bad\377.zif')" --pages 2)sh" << 0
            << QByteArray("000100\t5\n000101\t6\n") << QByteArray();
        // The relative name is reported inside the folder the tool was started in, and the system
        // gives that folder with symbolic links resolved. Without the canonical path the row would
        // fail where the temporary folder is reached through a link.
        const QByteArray here = QFile::encodeName(QDir(m_dir.path()).canonicalPath());
        QTest::newRow("missing, relative")
            << R"sh(cd "$1" && exec "$0" check "$(printf 'gone\377.zif')")sh" << 1 << QByteArray()
            << "Cannot open file " + here + "/gone\xff.zif.\n";
    }

    void nameThatIsNotUtf8()
    {
        QFETCH(QString, script);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const QByteArray dir = QFile::encodeName(m_dir.path());
        // Written anew for each row with the same bytes. The row with the missing file does not
        // use it.
        QVERIFY(writeFile(dir + "/bad\xff.zif", TestFiles::FixtureBytes("two_elements.zif")));
        const Outcome r = runInShell(m_dir.path(), script);
        QCOMPARE(r.err, err);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, out);
    }

    // An error is one line: control characters from a caption, a file name or
    // an argument are written as a layout file writes them.
    void controlCharactersInTheErrorLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QByteArray layout = TestFiles::FixtureBytes("two_elements.zif");
        // A layout writes a string as quoted pieces and character codes, so this caption is a, a
        // line feed, b, an escape, [31m and a delete character. The error line is expected to show
        // the same codes, without the quotes between the pieces.
        layout.replace("Caption = '000100'", "Caption = 'a'#10'b'#27'[31m'#127");
        const QString captions = inDir(QStringLiteral("control_caption.zif"));
        QVERIFY(writeFile(QFile::encodeName(captions), layout));
        QTest::newRow("caption") << QStringList { "compose", captions, "--pages", "2" } << 1
                                 << "'a#10b#27[31m#127' is not a valid integer value.";
        // This file is never made. The line feed in its name has to appear as #10 and the tab as
        // #9, or the message would break into two lines.
        const QString missing = inDir(QStringLiteral("x\ny\tz.zif"));
        QTest::newRow("file name") << QStringList { "check",
            missing } << 1 << QStringLiteral("Cannot open file %1/x#10y#9z.zif.").arg(m_dir.path());
        QTest::newRow("argument") << QStringList { "\x1b[2J\r" } << 2
                                  << "zifferon-batch: unknown command '#27[2J#13'";
    }

    void controlCharactersInTheErrorLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, line);
        const Outcome r = runBatch(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        // A usage error is followed by the whole usage text, any other failure by nothing, so the
        // stream can be compared to its last byte.
        const QByteArray usage = code == 2 ? BatchOptions::Usage().toUtf8() : QByteArray();
        QCOMPARE(QString::fromUtf8(r.err), line + QLatin1Char('\n') + QString::fromUtf8(usage));
    }

    // Only a regular file is a layout: anything else is refused at once, a
    // FIFO without a writer included, which would block a plain open().
    void specialFilesAreNoLayouts_data()
    {
        QTest::addColumn<QString>("path");
        const QString fifo = inDir(QStringLiteral("layout.fifo"));
        ::unlink(QFile::encodeName(fifo).constData()); // the data may be asked for again
        // mkfifo() fails on a name that exists, which is why the unlink comes first.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QTest::newRow("FIFO") << fifo;
        // Reading this device never reaches an end, so a tool that read its input whole would not
        // return.
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
        QTest::newRow("folder") << m_dir.path();
        // A device node of the test's own, where the system lets it make one.
        const QString node = inDir(QStringLiteral("zero.node"));
        ::unlink(QFile::encodeName(node).constData());
        // Major 1, minor 5 is the zero device on Linux. Making a node needs privileges, so without
        // them the row is left out instead of failing.
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
            QTest::newRow("device node") << node;
    }

    void specialFilesAreNoLayouts()
    {
        QFETCH(QString, path);
        // Both commands read a layout, and each has to refuse the path with the same line.
        for (const char* command : { "check", "format" }) {
            const Outcome r = runBatch({ QString::fromLatin1(command), path });
            QCOMPARE(r.code, 1);
            QVERIFY(r.out.isEmpty());
            QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("Cannot open file %1.\n").arg(path));
        }
    }

    // A name that is not UTF-8 is written under the bytes given.
    void exportToNameThatIsNotUtf8()
    {
        QVERIFY(writeFile(
            QFile::encodeName(inDir("bad.zif")), TestFiles::FixtureBytes("two_elements.zif")));
        const Outcome r = runInShell(m_dir.path(),
            R"sh(exec "$0" export "$1/bad.zif" --pages 2 --output "$1/$(printf 'out\377.pdf')")sh");
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        const QByteArray pdf = QFile::encodeName(m_dir.path()) + "/out\xff.pdf";
        const int fd = ::open(pdf.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        char head[8] = {};
        const ssize_t got = ::read(fd, head, sizeof head);
        ::close(fd);
        // A read that fails gives -1, and QByteArray then takes the bytes up to the first zero.
        // The buffer starts zeroed, so that compares as empty and fails the test cleanly. The text
        // looked for is exactly the eight bytes the buffer holds.
        QCOMPARE(QByteArray(head, int(got)), QByteArray("%PDF-1.4"));
    }

    // Only a regular file, or a name nothing has, is replaced; a device or a
    // FIFO is written as it is and stays what it was.
    void exportToSpecialFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason"); // empty: exported
        // Opening a FIFO for writing without waiting, while nobody has it open for reading, fails
        // with the error whose text is "No such device or address". A tool that waited instead
        // would hang on this row.
        const QString fifo = inDir(QStringLiteral("nobody_reads.fifo"));
        ::unlink(QFile::encodeName(fifo).constData()); // the data may be asked for again
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // The test's own device nodes where the system lets it make them.
        for (const auto& [name, minor] :
            { std::pair { "null.node", 3 }, std::pair { "full.node", 7 } }) {
            const QString node = inDir(QString::fromLatin1(name));
            ::unlink(QFile::encodeName(node).constData());
            // On Linux minor 3 of major 1 is the null device, which takes every write, and minor 7
            // is the full device. The full one opens normally and fails on writing, so its reason
            // has to come from the write and not from the open.
            if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, minor))
                == 0)
                QTest::newRow(name) << node << (minor == 7 ? "No space left on device" : "");
        }
        QTest::newRow("/dev/null") << QStringLiteral("/dev/null") << QString();
        QTest::newRow("/dev/full") << QStringLiteral("/dev/full") << "No space left on device";
        // Waiting for a reader could be for ever.
        QTest::newRow("FIFO without reader") << fifo << "No such device or address";
        QTest::newRow("folder") << m_dir.path() << "Is a directory";
    }

    void exportToSpecialFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const mode_t type = fileType(path);
        const Outcome r = runBatch(
            { "export", TestFiles::Fixture("two_elements.zif"), "--pages", "3", "--output", path });
        // Checked for failed exports too: a tool that renamed a finished file onto the path would
        // turn a device or a FIFO into a regular file.
        QCOMPARE(fileType(path), type);
        if (reason.isEmpty()) {
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.code, 0);
        } else {
            QCOMPARE(QString::fromUtf8(r.err),
                QStringLiteral("Cannot create file \"%1\". %2.\n").arg(path, reason));
            QCOMPARE(r.code, 1);
        }
        QVERIFY(r.out.isEmpty());
        // A temporary file named after its target, such as null.node.x, would match these
        // patterns; the list has to be empty whether or not the export succeeded.
        QCOMPARE(QDir(m_dir.path()).entryList({ "*.node.*", "*.fifo.*" }, QDir::AllEntries | QDir::Hidden),
            QStringList());
    }

    void exportToFifoWithReader()
    {
        const QString fifo = inDir(QStringLiteral("reader.fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // Opened without waiting for the writer, so the reader is there first.
        const int reader
            = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        QProcess process;
        // The reader must take the data while the tool runs, so runBatch, which returns after the
        // end, cannot be used here.
        startBatch(process,
            { "export", TestFiles::Fixture("two_elements.zif"), "--pages", "400", "--output",
                fifo });
        QByteArray received;
        const auto drain = [&] {
            char chunk[65536];
            ssize_t n = 0;
            // The descriptor does not block: 0 means that no writer has the FIFO open, -1 usually
            // that the pipe is empty for now. Both end this round of reading and not the transfer.
            while ((n = ::read(reader, chunk, sizeof chunk)) > 0)
                received.append(chunk, n);
        };
        // More than a pipe holds, so the reader keeps reading while it runs.
        while (process.state() != QProcess::NotRunning) {
            drain();
            // Waits up to 20 ms and also lets QProcess notice the end of the child. With no event
            // loop running, state() would otherwise stay as it was and the loop would not end.
            process.waitForFinished(20);
        }
        // Takes what was written between the last read and the tool's end. It has to come before
        // the close, which throws away what is left in the pipe.
        drain();
        ::close(reader);
        const Outcome r = finish(process);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(fileType(fifo), mode_t(S_IFIFO));
        // A pipe holds 65536 bytes by default on Linux, so a larger PDF shows that the tool waited
        // for the reader when the pipe was full.
        QVERIFY(received.size() > 65536);
        const QString copy = inDir(QStringLiteral("from_fifo.pdf"));
        QVERIFY(writeFile(QFile::encodeName(copy), received));
        QCOMPARE(PrivateCups::PdfPageCount(copy), 400);
    }

    // A regular file is replaced whole: its permissions stay, a link to it
    // stays a link, and nothing is left beside it.
    void exportReplacesRegularFiles()
    {
        const QString target = inDir(QStringLiteral("kept.pdf"));
        const QString link = inDir(QStringLiteral("link.pdf"));
        // The link is made before its target exists and dangles until the loop writes the old
        // file.
        QVERIFY(QFile::link(target, link));
        for (const QString& output : { target, link }) {
            QVERIFY(writeFile(QFile::encodeName(target), "old"));
            // The mode is set outright because the umask may cut the one given at creation, and
            // 0640 differs from the usual 0644, so a lost mode shows.
            QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
            const Outcome r = runBatch({ "export", TestFiles::Fixture("two_elements.zif"),
                "--pages", "2", "--output", output });
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.code, 0);
            QCOMPARE(PrivateCups::PdfPageCount(target), 2);
            // QFileInfo reports the owner's rights twice, as Owner and as User, when the test runs
            // as the owner, so 0640 reads as these five flags.
            QCOMPARE(QFileInfo(target).permissions(),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                    | QFile::ReadGroup);
            QCOMPARE(fileType(link), mode_t(S_IFLNK));
            // Exactly these two names may match; a temporary file, hidden or not, that carries
            // either name would make the list longer.
            QCOMPARE(QDir(m_dir.path())
                         .entryList({ "*kept.pdf*", "*link.pdf*" },
                             QDir::AllEntries | QDir::System | QDir::Hidden),
                (QStringList { "kept.pdf", "link.pdf" }));
        }
    }

    // A write that runs out of room says why, keeps the old file and leaves
    // nothing behind.
    void exportOutOfRoom_data()
    {
        QTest::addColumn<bool>("smallDisk"); // else a file size limit
        QTest::addColumn<QString>("reason");
        QTest::newRow("full tmpfs") << true << "No space left on device";
        QTest::newRow("file size limit") << false << "File too large";
    }

    void exportOutOfRoom()
    {
        QFETCH(bool, smallDisk);
        QFETCH(QString, reason);
        // A folder of its own, because mounting over m_dir would hide the files of the other
        // tests.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray where = QFile::encodeName(dir.path());
        if (smallDisk && ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small tmpfs needs the superuser");
        // Declared after dir, so it runs before the folder is removed, and it runs as well when a
        // failed check returns early.
        const auto unmount = qScopeGuard([&] {
            if (smallDisk)
                ::umount2(where.constData(), MNT_DETACH);
        });
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // Written after the mount, so the old file lies on the small disk the export has to fit
        // on.
        QVERIFY(writeFile(QFile::encodeName(pdf), "old"));

        QProcess process;
        if (!smallDisk) {
            // Runs in the child before the tool is loaded; the limit and the ignored signal both
            // outlast that step. By default SIGXFSZ would kill the tool, but when ignored the
            // write fails with "File too large", which the tool can report.
            process.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit { 64 * 1024, 64 * 1024 };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        startBatch(process,
            { "export", TestFiles::Fixture("two_elements.zif"), "--pages", "1000", "--output",
                pdf });
        const Outcome r = finish(process);
        QCOMPARE(QString::fromUtf8(r.err),
            QStringLiteral("Cannot create file \"%1\". %2.\n").arg(pdf, reason));
        QCOMPARE(r.code, 1);
        // The old bytes survive only if the new PDF is written elsewhere and takes the name once
        // it is complete.
        QCOMPARE(TestFiles::ReadAll(pdf), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { "out.pdf" });
    }
};

QTEST_MAIN(TestBatchHostile)
#include "test_batch_hostile.moc"
