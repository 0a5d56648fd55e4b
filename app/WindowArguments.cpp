/*
 * Sorts the command line into an argument vector for Qt, at most one file and an action. Parse
 * walks the arguments once, using the three name sets to tell which options Qt takes and whether
 * the next argument belongs to them, and returns at the first mistake. Help and version are only
 * noted on the way and decided after the walk, so a mistake in the walk wins over --help, and
 * --help wins over --version.
 */
#include "app/WindowArguments.h"

#include "layout_files/NativeFileName.h"
#include "model/OneLine.h"

#include <QSet>

namespace {

// Qt's options (QGuiApplication's, QApplication's and the X11 platform's),
// with one dash or two, and whether the next argument is their value.
const QSet<QByteArray>& qtOptionsWithValue()
{
    static const QSet<QByteArray> options { "platform", "platformpluginpath", "platformtheme",
        "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
        "geometry", "style", "stylesheet", "name", "title", "visual", "ncols", "cmap" };
    return options;
}

// These stand alone, so in "-reverse a.zif" the second argument is the file, while in "-style
// a.zif" it is the style's value.
const QSet<QByteArray>& qtFlags()
{
    static const QSet<QByteArray> options { "reverse", "widgetcount", "testability", "sync",
        "nograb", "dograb" };
    return options;
}

// Qt's options that take their value after "=" instead.
const QSet<QByteArray>& qtOptionsWithEquals()
{
    static const QSet<QByteArray> options { "style", "stylesheet", "qmljsdebugger" };
    return options;
}

QString shown(const QByteArray& argument)
{
    return OneLine(DecodeFileName(argument), 200);
}

} // namespace

WindowArguments WindowArguments::Parse(int argc, char* argv[])
{
    WindowArguments result;
    // The program's name takes place 0, so a size above 1 later means that a Qt option was given.
    if (argc > 0)
        result.qtArguments.push_back(argv[0]);
    // Drops what was gathered, so a usage error carries no file and no Qt option. A call implies
    // an argument after the program's name, so resize(1) does not have to grow the vector.
    const auto fail = [&result](const QString& problem) {
        result.action = Action::UsageError;
        result.problem = problem;
        result.qtArguments.resize(1);
        result.file.reset();
        return result;
    };

    bool version = false;
    bool help = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // A lone "-" counts as a file, and so does whatever follows "--", a second "--" included.
        const bool option = !optionsEnded && argument.startsWith('-') && argument.size() > 1;
        if (!option) {
            // The message is built before fail clears file.
            if (result.file)
                return fail(QStringLiteral("one layout file at a time: '%1' after '%2'")
                                .arg(shown(argument), shown(*result.file)));
            result.file = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        // Qt reads "--style" as "-style".
        const QByteArray name = argument.mid(argument.startsWith("--") ? 2 : 1);
        const qsizetype equals = name.indexOf('=');
        // "-style=fusion" has equals at 5 and name.left(5) is "style", so the whole argument goes
        // on as one piece.
        if (equals > 0 && qtOptionsWithEquals().contains(name.left(equals))) {
            result.qtArguments.push_back(argv[i]);
        } else if (qtFlags().contains(name)) {
            result.qtArguments.push_back(argv[i]);
        } else if (qtOptionsWithValue().contains(name)) {
            // The next argument is taken unread, even when it looks like an option: "-title
            // --help" sets a title and asks for no help.
            if (i + 1 >= argc)
                return fail(QStringLiteral("%1 needs a value").arg(shown(argument)));
            result.qtArguments.push_back(argv[i]);
            result.qtArguments.push_back(argv[++i]);
        } else {
            return fail(QStringLiteral("unknown option '%1'").arg(shown(argument)));
        }
    }
    if (help) {
        result.action = Action::Help;
    } else if (version) {
        if (result.file || result.qtArguments.size() > 1)
            return fail(QStringLiteral("--version takes no arguments"));
        result.action = Action::Version;
    }
    return result;
}

QString WindowArguments::Usage()
{
    return QStringLiteral(
        "usage: zifferon [Qt option ...] [FILE.zif]\n"
        "       zifferon --help | --version\n"
        "\n"
        "Opens the numbering window. With FILE.zif, the layout is loaded into it once\n"
        "the window is up, as Файл → Загрузить ... loads it: a file that cannot be\n"
        "loaded brings up that command's error box and leaves the page as it was.\n"
        "A .zif file dragged onto the window is loaded the same way.\n"
        "\n"
        "--help     show this text\n"
        "--version  show the program's version\n"
        "--         what follows is the file, even if it begins with -\n"
        "\n"
        "Qt's own options go on to Qt: -platform NAME, -display DISPLAY, -style NAME,\n"
        "-stylesheet FILE, -reverse, -qwindowgeometry WxH+X+Y and the like.\n"
        "\n"
        "Exit codes: 0 when the window closes, 2 a usage error (one line on standard\n"
        "error, no window).\n");
}

QString WindowArguments::UsageErrorLine() const
{
    return QStringLiteral(
        "zifferon: %1 (usage: zifferon [Qt option ...] [FILE.zif] | --help | --version)\n")
        .arg(problem);
}
