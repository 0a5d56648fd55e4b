// The window program's command line, through the real executable: help and
// version answered without a display, mistakes refused before any window,
// and a layout named on the command line loaded into the window as
// Загрузить loads it. What the window shows is read by a small library
// preloaded into the program (window_probe.cpp).
#include "tests/support/BatchProcess.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Runs the real window program as a child process, once for each table row, and compares its exit
// code and both output streams with what the row expects. Every launch goes through run, which
// differs only in the environment: the bare one leaves no display to find, and the window one adds
// the preloaded probe, whose lines on standard output ("box", "title", "element") stand for what
// an operator would see. The layouts are copied into one temporary home shared by all tests, so
// files from earlier rows are still there in later ones.
struct Outcome
{
    // Stays -1 when the program could not be started, a value no test expects, so a failed start
    // cannot pass for a normal exit.
    int code = -1;
    QString out;
    QString err;
};

// The environment of a user without a display: anything that needed one
// would fail. Printers come from a scheduler that is not there.
QProcessEnvironment bareEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_PRELOAD" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    // Dropping WAYLAND_DISPLAY is not enough: a Wayland client then tries the default socket name
    // in this folder, so the folder has to be one without a socket.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // A value that starts with a slash is taken by libcups as a local socket path. Nothing creates
    // this one, so the machine's own printers stay out and the box about the missing default
    // printer can be expected.
    environment.insert(QStringLiteral("CUPS_SERVER"), home + QStringLiteral("/no-cups.sock"));
    return environment;
}

Outcome run(const QStringList& args, const QProcessEnvironment& environment,
    const QString& program = QStringLiteral(ZIFFERON_WINDOW_EXECUTABLE))
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if (!process.waitForStarted())
        return {};
    const BatchProcess::Outcome outcome = BatchProcess::Finish(process, 60000);
    return { outcome.code, QString::fromUtf8(outcome.out), QString::fromUtf8(outcome.err) };
}

} // namespace

class TestWindowCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    Outcome runBare(const QStringList& args) { return run(args, bareEnvironment(m_home.path())); }

    // The program on the offscreen platform, given as Qt's own option, with
    // the probe that reports what the window shows.
    QProcessEnvironment windowEnvironment()
    {
        QProcessEnvironment environment = bareEnvironment(m_home.path());
#ifdef ZIFFERON_SANITIZED
        // The sanitizer's runtime would insist on coming first.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            environment.value(QStringLiteral("ASAN_OPTIONS"))
                + QStringLiteral(":verify_asan_link_order=0"));
#endif
        // Has to follow bareEnvironment, which removes LD_PRELOAD; set before it, the probe would
        // be lost and no window lines would come.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZIFFERON_WINDOW_PROBE));
        return environment;
    }

    Outcome runWindow(const QStringList& args)
    {
        // The platform option goes ahead of the test's arguments because these may hold "--",
        // after which it would count as a file name: the command becomes "-platform offscreen --
        // -custom.zif".
        return run(QStringList { QStringLiteral("-platform"), QStringLiteral("offscreen") } + args,
            windowEnvironment());
    }

    // Gives the path of the copy, or a null string when copying failed. QFile::copy does not
    // overwrite, so a copy left by an earlier row is removed first. An absolute path, such as the
    // shipped example's, is used as it is; other names are looked up among the fixtures.
    QString copyFixture(const QString& fixture, const QString& name)
    {
        const QString path = m_home.filePath(name);
        QFile::remove(path);
        const QString source
            = QFileInfo(fixture).isAbsolute() ? fixture : TestFiles::Fixture(fixture);
        if (!QFile::copy(source, path))
            return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the other tests, so none of them runs with an unusable
        // home folder.
        QVERIFY(m_home.isValid());
    }

    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("help") << QStringList { "--help" }
                              << "usage: zifferon [Qt option ...] [FILE.zif]";
        QTest::newRow("-h") << QStringList { "-h" } << "usage: zifferon [Qt option ...] [FILE.zif]";
        // No tickets.zif is made for this row: help is answered wherever it stands, without the
        // file being needed.
        QTest::newRow("help with a file") << QStringList { "tickets.zif", "--help" }
                                          << "usage: zifferon [Qt option ...] [FILE.zif]";
        QTest::newRow("version") << QStringList { "--version" } << "zifferon " ZIFFERON_VERSION;
    }

    void answersWithoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, firstLine);
        const Outcome outcome = runBare(args);
        QCOMPARE(outcome.code, 0);
        QCOMPARE(outcome.err, QString());
        // Just the first line is compared, so the rest of the help text can change without
        // touching the table.
        QCOMPARE(outcome.out.section(QLatin1Char('\n'), 0, 0), firstLine);
        QVERIFY(outcome.out.endsWith(QLatin1Char('\n')));
    }

    void mistakesGetOneLineAndNoWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        const QString usage
            = QStringLiteral(" (usage: zifferon [Qt option ...] [FILE.zif] | --help | --version)");
        QTest::newRow("two files") << QStringList { "a.zif",
            "b.zif" } << "zifferon: one layout file at a time: 'b.zif' after 'a.zif'" + usage;
        QTest::newRow("unknown option")
            << QStringList { "--print", "a.zif" } << "zifferon: unknown option '--print'" + usage;
        QTest::newRow("Qt option without its value")
            << QStringList { "a.zif", "-platform" } << "zifferon: -platform needs a value" + usage;
        QTest::newRow("version with a file") << QStringList { "--version", "a.zif" }
                                             << "zifferon: --version takes no arguments" + usage;
        // A name from outside cannot move the terminal's cursor or add lines.
        QTest::newRow("control bytes")
            << QStringList { "a.zif", "\x1b[2J\nb.zif" }
            << "zifferon: one layout file at a time: '#27[2J#10b.zif' after 'a.zif'" + usage;
        // After "--" a leading dash no longer makes an option, so "-a.zif" is taken as the file
        // and "-b.zif" is refused as a second file, not as an unknown option.
        QTest::newRow("a file after --, then another") << QStringList { "--", "-a.zif",
            "-b.zif" } << "zifferon: one layout file at a time: '-b.zif' after '-a.zif'" + usage;
    }

    void mistakesGetOneLineAndNoWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        // Without a display a window could not even be tried: the answer
        // comes before.
        const Outcome outcome = runBare(args);
        // Code 2 is for a refused command line. A file that cannot be loaded is different: the
        // window still opens, shows its box and ends with 0.
        QCOMPARE(outcome.code, 2);
        QCOMPARE(outcome.out, QString());
        // The whole stream is compared, so a raw newline from an argument would fail here. In the
        // control bytes row, escape is byte 27 and newline byte 10, hence '#27[2J#10b.zif'.
        QCOMPARE(outcome.err, line + QLatin1Char('\n'));
    }

    void fileArgumentIsLoaded_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("shown");
        // The first letter of "А4" in the expected line is Cyrillic, as the program's paper list
        // has it; a Latin A looks the same but would not match.
        QTest::newRow("A4") << "two_elements.zif"
                            << "L.zif" << QStringList()
                            << QStringList { "paper А4", "orientation portrait",
                                   "element 000100 120 80", "element 5 500 900" };
        QTest::newRow("A3 landscape, Qt's options around it")
            << "a3_landscape.zif"
            << "A3 lay.zif" << QStringList { "-style", "Fusion" }
            << QStringList { "paper А3", "orientation landscape", "element 000100 31 22",
                   "element 7 1400 1000" };
        // The README's first layout, as the package ships it.
        QTest::newRow("the shipped example")
            << QStringLiteral(ZIFFERON_EXAMPLE_LAYOUT) << "tickets.zif" << QStringList()
            << QStringList { "paper А4", "element 000001 120 100", "element 000001 600 104" };
        QTest::newRow("a name that looks like an option")
            << "custom_150x200.zif"
            << "-custom.zif" << QStringList { "--" } << QStringList { "element 000000 31 22" };
    }

    void fileArgumentIsLoaded()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QStringList, before);
        QFETCH(QStringList, shown);
        const QString path = copyFixture(fixture, name);
        QVERIFY(!path.isEmpty());
        // Relative to the folder the program starts in, as a shell gives it.
        QDir::setCurrent(m_home.path());
        // The child inherits the current folder, which is how the bare name is found. The folder
        // stays current afterwards, so later tests pass absolute paths.
        const Outcome outcome = runWindow(before + QStringList { name });
        QCOMPARE(outcome.code, 0);
        // With no output at all the list is empty, and value(0) below then gives an empty string,
        // so the test fails with a readable message instead of an assertion.
        const QStringList lines = outcome.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The printer list is filled first, as at every start: its box comes
        // before anything of the file's.
        QCOMPARE(
            lines.value(0), QStringLiteral("box There is no default printer currently selected."));
        // The title stays the program's.
        QVERIFY2(lines.contains(QStringLiteral("title Zalt Zifferon")), qPrintable(outcome.out));
        QStringList elements;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("element "))
                || line.startsWith(QLatin1String("paper "))
                || line.startsWith(QLatin1String("orientation ")))
                elements << line;
        }
        // Whole lines are matched: "element 5 500 900" is the text 5 at x 500, y 900. Order and
        // additional elements are not checked.
        for (const QString& line : shown)
            QVERIFY2(elements.contains(line), qPrintable(outcome.out));
        // The one box is the printer message; a load error would make it two.
        QCOMPARE(lines.filter(QStringLiteral("box ")).size(), 1);
    }

    void qtOptionsStillWork()
    {
        const QString path
            = copyFixture(QStringLiteral("two_elements.zif"), QStringLiteral("R.zif"));
        const Outcome outcome = runWindow({ QStringLiteral("--reverse"), path });
        QCOMPARE(outcome.code, 0);
        // The leading newline ties the match to the start of a line. It can be relied on because
        // the probe writes the title line before this one.
        QVERIFY2(outcome.out.contains(QLatin1String("\ndirection rtl\n")), qPrintable(outcome.out));
        QVERIFY2(outcome.out.contains(QLatin1String("\nelement 000100 120 80\n")),
            qPrintable(outcome.out));
    }

    void nameThatIsNotUtf8IsLoaded()
    {
        // Such a name comes from a shell as the bytes it is; the file opens.
        const QByteArray name = QFile::encodeName(m_home.path()) + "/bil\xe9ty.zif";
        // Copied under a plain name first, since a QString cannot carry the lone byte E9; the
        // rename then works on raw bytes.
        const QString copy
            = copyFixture(QStringLiteral("two_elements.zif"), QStringLiteral("copy.zif"));
        QVERIFY(::rename(QFile::encodeName(copy).constData(), name.constData()) == 0);
        const QString script = QStringLiteral(
            "exec \"$0\" -platform offscreen \"$(printf '%s/bil\\351ty.zif' \"$1\")\"");
        // The shell takes the first argument after the script as $0, here the executable, and the
        // next as $1, the home folder. Its printf turns octal 351 into the byte E9 (3*64 + 5*8 + 1
        // = 233), which QProcess could not pass from a QString. Through exec the exit code and
        // output are the window program's own.
        const Outcome outcome = run({ QStringLiteral("-c"), script,
                                        QStringLiteral(ZIFFERON_WINDOW_EXECUTABLE), m_home.path() },
            windowEnvironment(), QStringLiteral("/bin/sh"));
        QCOMPARE(outcome.code, 0);
        QVERIFY2(outcome.out.contains(QLatin1String("\nelement 000100 120 80\n")),
            qPrintable(outcome.out));
        QCOMPARE(outcome.out.count(QLatin1String("box ")), 1);
    }

    void badFileShowsLoadsErrorBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a layout") << "broken";
        QTest::newRow("no such file") << "missing";
        QTest::newRow("a folder") << "folder";
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
        // a loader that simply opened it would hang.
        QTest::newRow("a FIFO") << "fifo";
    }

    void badFileShowsLoadsErrorBox()
    {
        QFETCH(QString, kind);
        // The row "missing" matches no branch below, so its path names a file that nothing has
        // created.
        QString path = m_home.filePath(kind + QStringLiteral(".zif"));
        if (kind == QLatin1String("broken"))
            path = copyFixture(QStringLiteral("broken.zif"), QStringLiteral("broken.zif"));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(m_home.path()).mkpath(path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(
                QFile::exists(path) || ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);

        // The batch tool's check loads as Загрузить does and prints the
        // error box's text.
        const BatchProcess::Outcome check = BatchProcess::Run({ QStringLiteral("check"), path });
        QCOMPARE(check.code, 1);
        // The probe writes a line break inside a box as a backslash and an n, so the comparison
        // below holds only while this message is a single line.
        const QString expected = QString::fromUtf8(check.err).trimmed();
        QVERIFY(!expected.isEmpty());

        const Outcome outcome = runWindow({ path });
        QCOMPARE(outcome.code, 0);
        const QStringList boxes = outcome.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      .filter(QRegularExpression("^box "));
        // Comparing the full list fixes the number and order of the boxes: the printer message
        // first, then the load error, and no further one.
        QCOMPARE(boxes,
            QStringList({ QStringLiteral("box There is no default printer currently selected."),
                QStringLiteral("box ") + expected }));
        // The page is left as it was: empty, A4.
        QVERIFY2(!outcome.out.contains(QLatin1String("\nelement ")), qPrintable(outcome.out));
        QVERIFY2(outcome.out.contains(QStringLiteral("\npaper А4\n")), qPrintable(outcome.out));
    }
};

// The test process needs no display itself, as the windows are opened in the child, so a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWindowCommandLine)
#include "test_window_command_line.moc"
