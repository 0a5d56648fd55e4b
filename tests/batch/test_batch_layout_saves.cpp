// Layout saves of advance and stack through the real executable: many runs on
// one file at once, device nodes and FIFOs as the output, the operator's
// ownership, the reason of a failure, and a run killed in the middle.

#include "tests/support/BatchProcess.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using Outcome = BatchProcess::Outcome;

// The limit is in milliseconds. Tests that look for a hang pass a short one, and fifoWithReader
// passes 1 because it has already waited itself.
Outcome finish(QProcess& process, int ms = 60000)
{
    return BatchProcess::Finish(process, ms);
}

Outcome runBatch(const QStringList& args, int ms = 60000)
{
    QProcess process;
    BatchProcess::Start(process, args);
    return finish(process, ms);
}

// QFile closes as the function returns, so the bytes have left its buffer before a child process
// is started on the file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

mode_t fileType(const QString& path)
{
    struct stat info
    {
    };
    // Asks about the name itself and not about what a link points to. 0 matches none of the file
    // types, so a path that has vanished differs from what it was before.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// The first element's start value as compose reads it.
int firstStart(const QString& layout)
{
    // compose prints the values of a page split by tabs, so a line beginning 000100 and a tab
    // gives 100. A layout that compose refuses gives -1, which no start value in these tests
    // equals; killedAdvance finds a damaged file this way.
    const Outcome r = runBatch({ "compose", layout, "--pages", "1" });
    return r.code == 0 ? r.out.left(r.out.indexOf('\t')).toInt() : -1;
}

// An error is one line and nothing else.
bool oneLine(const QByteArray& err)
{
    // An empty message fails too, as does one without its final line break.
    return err.count('\n') == 1 && err.endsWith('\n');
}

// One system call as `strace -f -o FILE` writes it.
struct TracedCall
{
    // args is the raw text between the parentheses, with strace's own quoting; namesIn takes the
    // paths out of it.
    QString name;
    QString args;
    qlonglong result = -1;
};

// The calls of a trace in their order. A call that another thread's call
// interrupted ("<unfinished ...>", then "<... name resumed>") is put back
// together.
std::vector<TracedCall> readTrace(const QString& path)
{
    // The greedy middle part runs to the last closing bracket before the result, so brackets
    // inside a name do no harm. A line such as 12 fsync(5) = 0 gives fsync, 5 and 0.
    static const QRegularExpression whole(
        QStringLiteral("^\\d+\\s+(\\w+)\\((.*)\\)\\s+= (-?\\d+)"));
    static const QRegularExpression resumed(
        QStringLiteral("^(\\d+)\\s+<\\.\\.\\. \\w+ resumed>(.*)$"));
    static const QString unfinished = QStringLiteral(" <unfinished ...>");
    // Keyed by the thread's number, which begins each line of the trace. A thread is in one call
    // at a time, so one unfinished piece for each is enough.
    QHash<QString, QString> started;
    std::vector<TracedCall> calls;
    for (QString line : QString::fromUtf8(TestFiles::ReadAll(path)).split(QLatin1Char('\n'))) {
        const QString pid = line.section(QLatin1Char(' '), 0, 0);
        if (line.endsWith(unfinished)) {
            started.insert(pid, line.chopped(unfinished.size()));
            continue;
        }
        // The pieces "12 fsync(5" and ") = 0" become one line again. The call takes its place in
        // the list where it ended and not where it began, so a sync counts as before a rename only
        // if it had finished by then.
        if (const QRegularExpressionMatch m = resumed.match(line); m.hasMatch())
            line = started.take(pid) + m.captured(2);
        // Lines of another form, such as signals and exits, do not match and are dropped.
        if (const QRegularExpressionMatch m = whole.match(line); m.hasMatch())
            calls.push_back({ m.captured(1), m.captured(2), m.captured(3).toLongLong() });
    }
    return calls;
}

// The quoted names among a call's arguments, as strace prints them.
QStringList namesIn(const QString& args)
{
    // A backslash is matched together with the character after it, so an escaped quote does not
    // end the name. The names are returned still escaped.
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList names;
    for (const QRegularExpressionMatch& m : quoted.globalMatch(args))
        names << m.captured(1);
    return names;
}

QString canonical(const QString& path)
{
    // Gives an empty string for a path that does not exist. A temporary file is gone once it is
    // renamed, so its name has to be compared as text and not through this.
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// The layouts in m_dir are shared by the whole run, so each test uses names of its own. Tests that
// check a folder's complete contents make a separate one.
class TestBatchLayoutSaves : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString inDir(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // two_elements.zif starting at 000000.
    QString freshLayout(const QString& name)
    {
        // Starting from zero makes the start value equal to the pages advanced since, so the tests
        // can compare it with a plain count. A file left under the same name is overwritten, and a
        // failed write gives an empty path.
        QByteArray bytes = TestFiles::FixtureBytes(QStringLiteral("two_elements.zif"));
        bytes.replace("Caption = '000100'", "Caption = '000000'");
        const QString path = inDir(name);
        return writeFile(path, bytes) ? path : QString();
    }

    // Everything in the folder whose name starts with the prefix.
    QStringList entries(const QString& prefix) const
    {
        // The flags bring in hidden names as well as FIFOs and devices, which QDir leaves out
        // otherwise. The prefix may hold a wildcard itself: "*killed" also finds names that begin
        // with a dot.
        return QDir(m_dir.path())
            .entryList({ prefix + QLatin1Char('*') },
                QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Runs started together on one file either apply on top of each other
    // or fail with one line: the start value moves by the pages of every
    // run that succeeded, and each of them printed a value of its own.
    void concurrentAdvances_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("rounds");
        QTest::newRow("two at once") << 2 << 6;
        QTest::newRow("ten at once") << 10 << 3;
    }

    void concurrentAdvances()
    {
        QFETCH(int, runs);
        QFETCH(int, rounds);
        for (int round = 0; round < rounds; ++round) {
            const QString layout = freshLayout(QStringLiteral("busy.zif"));
            QVERIFY(!layout.isEmpty());
            // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
            std::vector<std::unique_ptr<QProcess>> processes;
            for (int i = 0; i < runs; ++i) {
                processes.push_back(std::make_unique<QProcess>());
                // Nothing waits for the start, so the runs overlap; the results are collected
                // after the last one has been started.
                processes.back()->start(BatchProcess::Executable(),
                    { "advance", layout, "--pages", "100" });
            }
            QList<int> printed;
            for (auto& process : processes) {
                const Outcome r = finish(*process);
                if (r.code == 0) {
                    QVERIFY2(r.err.isEmpty(), r.err.constData());
                    printed << r.out.left(r.out.indexOf('\t')).toInt();
                } else {
                    // Losing the race is allowed, but such a run must print no value, since a
                    // caller would take it for numbers of its own.
                    QCOMPARE(r.code, 1);
                    QVERIFY(r.out.isEmpty());
                    QVERIFY2(oneLine(r.err), r.err.constData());
                }
            }
            // Without this a round in which every run failed would pass, as two empty lists are
            // equal.
            QVERIFY(!printed.isEmpty());
            std::sort(printed.begin(), printed.end());
            QList<int> expected;
            // If 3 of 10 runs succeed, they must have printed 100, 200 and 300 and the file must
            // start at 300. Two runs that read the same old value would both print 100 and fail
            // here. The sort above is needed because the runs may save in any order.
            for (int k = 1; k <= printed.size(); ++k)
                expected << 100 * k;
            QCOMPARE(printed, expected);
            QCOMPARE(firstStart(layout), 100 * int(printed.size()));
            // Neither a temporary nor a lock file may stay beside the layout.
            QCOMPARE(entries(QStringLiteral("busy")), QStringList { "busy.zif" });
        }
    }

    // A device or a FIFO given as the output is written as it is and stays
    // what it was; a FIFO nobody reads fails at once.
    void specialOutputs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("reason"); // empty: written
        for (const QString command : { "advance", "stack" }) {
            // Each command has its own FIFO and nodes, so a row does not depend on what the other
            // command did to them.
            const QString fifo = inDir(command + QStringLiteral("_nobody.fifo"));
            ::unlink(QFile::encodeName(fifo).constData());
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            QTest::addRow("%s, FIFO without reader", qPrintable(command))
                << command << fifo << "No such device or address";
            for (const auto& [name, minor] :
                { std::pair { "_null.node", 3 }, std::pair { "_full.node", 7 } }) {
                const QString node = inDir(command + QString::fromLatin1(name));
                ::unlink(QFile::encodeName(node).constData());
                // These are the null and the full device of Linux, as minor 3 and 7 of major 1.
                // Without the right to make nodes the rows are left out, and the FIFO rows still
                // run.
                if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, minor))
                    == 0)
                    QTest::addRow("%s, device node 1,%d", qPrintable(command), minor)
                        << command << node << (minor == 7 ? "No space left on device" : "");
            }
        }
    }

    void specialOutputs()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        QFETCH(QString, reason);
        const QString layout = freshLayout(command + QStringLiteral("_source.zif"));
        const QByteArray before = TestFiles::ReadAll(layout);
        const mode_t type = fileType(output);
        // The shorter limit is for the FIFO: a tool that waited for a reader would never end by
        // itself.
        const Outcome r = runBatch({ command, layout, "--pages", "5", "--output", output }, 10000);
        QCOMPARE(fileType(output), type);
        if (reason.isEmpty()) {
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.code, 0);
        } else {
            // The name stands without quotes in this message, whereas export puts quotes round it.
            QCOMPARE(QString::fromUtf8(r.err),
                QStringLiteral("Cannot create file %1. %2.\n").arg(output, reason));
            QCOMPARE(r.code, 1);
            QVERIFY(r.out.isEmpty());
        }
        // With --output the source is just read, so it must be the same byte for byte even after a
        // successful run.
        QCOMPARE(TestFiles::ReadAll(layout), before);
        // Nothing new beside them.
        QCOMPARE(QDir(m_dir.path()).entryList({ "*.node.*", "*.fifo.*", "*.zif.*" },
                     QDir::AllEntries | QDir::System | QDir::Hidden),
            QStringList());
    }

    // A FIFO's reader gets the layout that would have been saved.
    void fifoWithReader_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("advance") << "advance";
        QTest::newRow("stack") << "stack";
    }

    void fifoWithReader()
    {
        QFETCH(QString, command);
        const QString layout = freshLayout(command + QStringLiteral("_read.zif"));
        const QString file = inDir(command + QStringLiteral("_read_file.zif"));
        // The same save to a plain file gives the bytes to compare with. It leaves the layout as
        // it was, so the second run starts from the same values.
        const Outcome saved = runBatch({ command, layout, "--pages", "5", "--output", file });
        QCOMPARE(saved.code, 0);

        const QString fifo = inDir(command + QStringLiteral("_read.fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // Opening for reading without blocking succeeds before there is a writer, so the tool
        // finds a reader already there.
        const int reader
            = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        QProcess process;
        process.start(BatchProcess::Executable(),
            { command, layout, "--pages", "5", "--output", fifo });
        QByteArray received;
        const auto drain = [&] {
            char chunk[4096];
            ssize_t n = 0;
            // Reading stops at 0, when no writer has the FIFO open, and at -1, usually an empty
            // pipe. The 0 also comes before the tool has opened it, so the loop below goes by the
            // process and not by the end of the data.
            while ((n = ::read(reader, chunk, sizeof chunk)) > 0)
                received.append(chunk, n);
        };
        // Ends the loop when the tool hangs, so that the test goes on to fail instead of waiting
        // for ever.
        QDeadlineTimer deadline(10000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            drain();
            process.waitForFinished(20);
        }
        // Fetches what arrived after the last round, before closing the reader discards it.
        drain();
        ::close(reader);
        const Outcome r = finish(process, 1);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, saved.out);
        QCOMPARE(fileType(fifo), mode_t(S_IFIFO));
        QCOMPARE(received, TestFiles::ReadAll(file));
    }

    // The superuser's run leaves the operator's file the operator's.
    void ownershipKept_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("advance") << "advance";
        QTest::newRow("stack") << "stack";
    }

    void ownershipKept()
    {
        QFETCH(QString, command);
        if (::geteuid() != 0)
            QSKIP("only the superuser can give a file away");
        const QString layout = freshLayout(command + QStringLiteral("_owned.zif"));
        const QByteArray name = QFile::encodeName(layout);
        // Any owner other than the superuser would do: a new file made by this run belongs to 0
        // unless the tool gives it the old owner.
        QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(name.constData(), 0640) == 0);
        const Outcome r = runBatch({ command, layout, "--pages", "5" });
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        struct stat info
        {
        };
        QVERIFY(::stat(name.constData(), &info) == 0);
        QCOMPARE(info.st_uid, uid_t(65534));
        QCOMPARE(info.st_gid, gid_t(65534));
        // The mask drops the file type and keeps the permissions with the set-ID and sticky bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
    }

    // A save that fails says why, after the text the window shows.
    void failedSaveSaysWhy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output"); // in the folder; empty: the layout itself
        QTest::addColumn<bool>("sizeLimit");
        QTest::addColumn<QString>("reason");
        for (const QString command : { "advance", "stack" }) {
            // The folders in this path do not exist, so the save fails before anything is written,
            // and it must not create them.
            QTest::addRow("%s, no such folder", qPrintable(command))
                << command << "no/such/next.zif" << false << "No such file or directory";
            QTest::addRow("%s, file size limit", qPrintable(command))
                << command << QString() << true << "File too large";
        }
    }

    void failedSaveSaysWhy()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        QFETCH(bool, sizeLimit);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes = TestFiles::FixtureBytes(QStringLiteral("two_elements.zif"));
        const QString layout = dir.filePath(QStringLiteral("run.zif"));
        QVERIFY(writeFile(layout, bytes));
        QStringList args { command, layout, "--pages", "5" };
        // The message has to name the file the caller asked for, not a temporary one the tool may
        // have been writing.
        const QString target = output.isEmpty() ? layout : dir.filePath(output);
        if (!output.isEmpty())
            args << "--output" << target;
        QProcess process;
        if (sizeLimit) {
            // Set in the child alone, before the tool is loaded, and still in force in it. The
            // signal is ignored because by default it would kill the tool before it could give a
            // reason.
            process.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_IGN);
                // In bytes, so the saved layout has to be longer than 512 for the write to fail.
                // The limit holds for files and not for pipes, so the error message still gets
                // through.
                const rlimit limit { 512, 512 };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        process.start(BatchProcess::Executable(), args);
        const Outcome r = finish(process);
        QCOMPARE(QString::fromUtf8(r.err),
            QStringLiteral("Cannot create file %1. %2.\n").arg(target, reason));
        QCOMPARE(r.code, 1);
        // The new start values must not be printed when they were not saved.
        QVERIFY(r.out.isEmpty());
        QCOMPARE(TestFiles::ReadAll(layout), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "run.zif" });
    }

    // Killed at any moment, an advance leaves the old layout or the new one,
    // whole. A kill in the moment between the new file's two names may leave
    // it beside the layout, hidden; the next advance removes it.
    void killedAdvance()
    {
        const QString layout = freshLayout(QStringLiteral("killed.zif"));
        QElapsedTimer timer;
        timer.start();
        // One full run gives the time span for the kills below. It also moves the start from 0 to
        // 1, the value that start begins with.
        QCOMPARE(runBatch({ "advance", layout, "--pages", "1" }).code, 0);
        // The lower bound of 20 ms keeps the range for the random delay from shrinking to nothing.
        const int runMs = int(qMax<qint64>(timer.elapsed(), 20));
        const QRegularExpression leftover(QStringLiteral("^\\.killed\\.zif\\.zifferon-[A-Za-z0-9]{6}$"));
        int start = 1;
        for (int attempt = 0; attempt < 25; ++attempt) {
            QProcess process;
            process.start(
                BatchProcess::Executable(), { "advance", layout, "--pages", "1" });
            // processId() is 0 for a process that did not start, and kill() with 0 would signal
            // the test's own process group.
            QVERIFY(process.waitForStarted());
            // In microseconds: for a run of 50 ms the kill comes somewhere between 0 and 49999,
            // from the tool's start to about its end.
            QThread::usleep(QRandomGenerator::global()->bounded(runMs * 1000));
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished();
            const int now = firstStart(layout);
            // A kill before the new file takes the name leaves start, a later one start + 1. A
            // half-written layout would give -1 or some other number.
            QVERIFY2(now == start || now == start + 1, qPrintable(QString::number(now)));
            start = now;
            // Leftovers of earlier attempts may be listed here too; each has to be of the known
            // form.
            for (const QString& name : entries(QStringLiteral("*killed")))
                QVERIFY2(name == QStringLiteral("killed.zif") || leftover.match(name).hasMatch(),
                    qPrintable(name));
        }
        QCOMPARE(runBatch({ "advance", layout, "--pages", "1" }).code, 0);
        QCOMPARE(firstStart(layout), start + 1);
        // The run above was not killed, so it has to clear away what the attempts left.
        QCOMPARE(entries(QStringLiteral("*killed")), QStringList { "killed.zif" });
    }

    // A save is on disk once the command ends: the new file is synced before
    // it takes the name, and the folder that holds the name after. Without
    // the folder's sync a power cut can bring the old start values back,
    // and the next run prints numbers already printed.
    void savesSyncTheFolder_data()
    {
        QTest::addColumn<QStringList>("args"); // after the layout
        QTest::addColumn<QString>("output"); // in the folder; empty: the layout itself
        QTest::newRow("advance") << QStringList { "advance" } << QString();
        // next.zif does not exist yet, so this row covers a rename that replaces nothing.
        QTest::newRow("advance to a new file") << QStringList { "advance" } << "next.zif";
        QTest::newRow("stack") << QStringList { "stack" } << QString();
        QTest::newRow("export") << QStringList { "export" } << "run.pdf";
    }

    void savesSyncTheFolder()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is not installed (tools/setup-deps.sh installs it)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString layout = dir.filePath(QStringLiteral("run.zif"));
        QVERIFY(writeFile(layout, TestFiles::FixtureBytes(QStringLiteral("two_elements.zif"))));
        args += { layout, "--pages", "5" };
        if (!output.isEmpty())
            args << "--output" << dir.filePath(output);
        const QString trace = dir.filePath(QStringLiteral("trace"));
        QProcess process;
        // -f follows threads and children, and -o keeps the trace out of the error stream, which
        // has to be empty below. openat is traced because a sync names just a descriptor, and the
        // path has to be found from the call that opened it.
        process.start(strace,
            QStringList { "-f", "-qq", "-s", "4096", "-o", trace, "-e",
                "trace=fsync,fdatasync,rename,renameat,renameat2,openat",
                BatchProcess::Executable() }
                + args);
        const Outcome r = finish(process);
        // Some systems forbid tracing; that says nothing about the tool, so the row is skipped.
        // Other failures go on to the comparisons.
        if (r.code != 0 && r.err.contains("ptrace"))
            QSKIP(qPrintable("strace cannot trace here: " + QString::fromUtf8(r.err.trimmed())));
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);

        // Resolved after the run, since a new output has no canonical path before it exists.
        const QString target = canonical(output.isEmpty() ? layout : dir.filePath(output));
        const QString folder = canonical(dir.path());
        const std::vector<TracedCall> calls = readTrace(trace);
        const auto renamed = std::find_if(calls.begin(), calls.end(), [&](const TracedCall& call) {
            const QStringList names = namesIn(call.args);
            return call.name.startsWith(QStringLiteral("rename")) && call.result == 0
                && names.size() == 2 && canonical(names[1]) == target;
        });
        QVERIFY2(renamed != calls.end(), "no rename onto the target");
        const QString newName = namesIn(renamed->args).at(0);

        // Replays the descriptors: what each synced one was opened on.
        struct Opened
        {
            QString path;
            QString flags;
        };
        // Descriptor numbers are used again after a close. A later open replaces the entry, so a
        // sync is matched with the latest open of its number.
        QHash<qlonglong, Opened> opened;
        bool newFileSynced = false;
        bool folderSynced = false;
        for (auto call = calls.begin(); call != calls.end(); ++call) {
            if (call->name == QStringLiteral("openat") && call->result >= 0) {
                // The arguments are the folder descriptor, the path and the flags, split by a
                // comma and a space, so section 2 holds the flags.
                opened.insert(call->result,
                    { namesIn(call->args).value(0),
                        call->args.section(QStringLiteral(", "), 2, 2) });
                continue;
            }
            if (call->name != QStringLiteral("fsync") && call->name != QStringLiteral("fdatasync"))
                continue;
            // A sync has the descriptor as its one argument. An unknown number gives an empty
            // path, which matches neither the file nor the folder.
            const Opened file = opened.value(call->args.toLongLong());
            const bool onFolder = canonical(file.path) == folder;
            // O_TMPFILE is given the folder's path but opens a new file without a name, so the
            // path alone would pass for the folder itself.
            const bool unnamed = file.flags.contains(QStringLiteral("O_TMPFILE"));
            // The tool may write under a temporary name or into an unnamed file; either counts, if
            // the sync came before the rename.
            if (call < renamed && (file.path == newName || (onFolder && unnamed)))
                newFileSynced = true;
            // Just a sync after the rename counts, since an earlier one would not cover the new
            // name.
            if (call > renamed && onFolder && !unnamed
                && file.flags.contains(QStringLiteral("O_DIRECTORY")))
                folderSynced = true;
        }
        QVERIFY2(newFileSynced, "the new file is not synced before the rename");
        QVERIFY2(folderSynced, "the folder is not synced after the rename");
    }

    // Only the new files of our own saves are removed, never a file of the
    // user's that looks like one.
    void leftoversOnlyOurs()
    {
        const QString layout = freshLayout(QStringLiteral("kept.zif"));
        // Each name misses the form by one thing: another ending, three characters, seven
        // characters, another layout's name, and a dot among the six.
        const QStringList users { "kept.zif.backup", ".kept.zif.zifferon-abc", ".kept.zif.zifferon-abcdefg",
            ".other.zif.zifferon-abcdef", ".kept.zif.zifferon-abc.ef" };
        for (const QString& name : users)
            QVERIFY(writeFile(m_dir.filePath(name), "mine"));
        // This one has the form of a save's own file, six letters or digits after the dash, so the
        // advance has to remove it.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral(".kept.zif.zifferon-Xy3Zq9")), "left"));
        QCOMPARE(runBatch({ "advance", layout, "--pages", "1" }).code, 0);
        QStringList expected = users;
        expected << "kept.zif";
        expected.sort();
        // One name belongs to another layout and needs its own pattern. No file here matches both,
        // so joining the lists counts none twice.
        QStringList found = entries(QStringLiteral("*kept")) + entries(QStringLiteral("*other"));
        found.sort();
        QCOMPARE(found, expected);
    }
};

QTEST_GUILESS_MAIN(TestBatchLayoutSaves)
#include "test_batch_layout_saves.moc"
