/*
 * Turns the program's arguments into one BatchOptions value, or throws a UsageError with the text
 * to show. Parse settles help and version first, then looks up the command, walks the remaining
 * arguments from left to right and at the end checks that the required ones were given. The
 * command decides which options are accepted, and numeric values share one range check. No file or
 * printer is looked up here, so a wrong path or queue name still parses.
 */
#include "tools/batch/BatchOptions.h"

#include <QHash>

namespace {

// The usage text spells this limit out as 10000, so change both together.
constexpr int kMaxCount = 10000;

int countArgument(const QString& option, const QString& text)
{
    // Five characters hold the limit and keep toInt() far from overflow: "99999" is converted and
    // then fails the range, "100000" is not converted at all. Leading zeros count towards the
    // length, so "00012" gives 12 but "000012" is refused.
    bool digitsOnly = !text.isEmpty() && text.size() <= 5;
    // isDigit() also accepts digits of other scripts; the bound of 128 leaves 0 to 9. Signs,
    // spaces and points fail too.
    for (const QChar c : text)
        digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
    // Zero lies outside the range, so it can stand for unusable text, and "abc", "0" and an empty
    // value get the same message.
    const int value = digitsOnly ? text.toInt() : 0;
    // The user's text is filled in last, so that a "%1" typed there is not taken for a
    // placeholder.
    if (value < 1 || value > kMaxCount)
        throw BatchOptions::UsageError { QStringLiteral(
            "%1 takes a whole number from 1 to %2, not '%3'")
                                             .arg(option)
                                             .arg(kMaxCount)
                                             .arg(text) };
    return value;
}

} // namespace

QString BatchOptions::Usage()
{
    return QStringLiteral(
        "usage: zifferon-batch check   LAYOUT.zif\n"
        "       zifferon-batch format  LAYOUT.zif\n"
        "       zifferon-batch compose LAYOUT.zif --pages N [--reverse]\n"
        "       zifferon-batch print   LAYOUT.zif --pages N [--copies N] [--printer NAME]\n"
        "                              [--reverse] [--single-job]\n"
        "       zifferon-batch export  LAYOUT.zif --pages N [--reverse] --output FILE.pdf\n"
        "       zifferon-batch stack   LAYOUT.zif --pages N [--per-ticket K] [--output FILE.zif]\n"
        "       zifferon-batch --help | --version\n"
        "\n"
        "check    load the layout as the window's Load does; exit 0 when it loads\n"
        "format   write the layout as Save would write it right after loading it\n"
        "compose  compose the run as Start does and write the page table: one row\n"
        "         per line, the cells separated by TAB; nothing when the layout\n"
        "         has no element\n"
        "print    print the run as Start does: jobs of ten pages (--single-job: one\n"
        "         job), on the default printer unless --printer names a queue;\n"
        "         progress on standard error. Ctrl-C stops as the Stop button does:\n"
        "         the job being sent still prints, no further job starts, exit 130\n"
        "export   write exactly the sheets printing would send into one PDF file;\n"
        "         no file when the layout has no element\n"
        "stack    set the start values for a sheet of tickets cut into piles of N\n"
        "         sheets: the elements in reading order, K to a ticket (1 unless\n"
        "         given), each ticket starting where the one before ends; saves the\n"
        "         layout as Save does (in place unless --output) and writes one line\n"
        "         per ticket: its number, TAB, its first value, TAB, its last value\n"
        "\n"
        "N and K are whole numbers from 1 to 10000. Exit codes: 0 done, 1 a layout,\n"
        "composition or print failure (one line on standard error, the error\n"
        "box's text), 2 a usage error, 130 a print stopped by Ctrl-C.\n");
}

BatchOptions BatchOptions::Parse(const QStringList& args)
{
    // first() below needs a non-empty list.
    if (args.isEmpty())
        throw UsageError { QStringLiteral("a command is missing") };

    BatchOptions options;
    const QString& first = args.first();
    // "zifferon-batch print --help" asks for help too, not for a print.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        // Help wins over errors elsewhere in the line, an unknown command included.
        options.command = Command::Help;
        return options;
    }
    if (first == QLatin1String("--version")) {
        // Recognised only as the first argument; after a command, "--version" is refused as an
        // unknown option.
        if (args.size() > 1)
            throw UsageError { QStringLiteral("--version takes no arguments") };
        options.command = Command::Version;
        return options;
    }

    // The lookup is case-sensitive. A new command needs an entry here and, if it takes options, a
    // place in the flags below.
    static const QHash<QString, Command> commands {
        { QStringLiteral("check"), Command::Check },
        { QStringLiteral("format"), Command::Format },
        { QStringLiteral("compose"), Command::Compose },
        { QStringLiteral("print"), Command::Print },
        { QStringLiteral("export"), Command::Export },
        { QStringLiteral("stack"), Command::Stack },
    };
    const auto found = commands.constFind(first);
    if (found == commands.cend())
        throw UsageError { QStringLiteral("unknown command '%1'").arg(first) };
    options.command = *found;

    // Which options each command takes.
    const bool takesPages = options.command == Command::Compose || options.command == Command::Print
        || options.command == Command::Export || options.command == Command::Stack;
    const bool printOnly = options.command == Command::Print;
    const bool exportOnly = options.command == Command::Export;
    const bool stackOnly = options.command == Command::Stack;

    bool pagesSeen = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Moves the loop's own index, so a value is not read again as an argument: in "print a.zif
        // --pages 12", i goes from 2 to 3 and the loop ends. The next argument is taken whatever
        // it looks like, even if it starts with a dash.
        auto valueOf = [&](const QString& option) -> QString {
            if (i + 1 >= args.size())
                throw UsageError { QStringLiteral("%1 needs a value").arg(option) };
            return args[++i];
        };
        // Each test pairs the option with the commands that take it, so "check --pages 5" falls
        // through to the "not an option" error. A repeated option overwrites the earlier value.
        if (arg == QLatin1String("--pages") && takesPages) {
            options.pages = countArgument(arg, valueOf(arg));
            pagesSeen = true;
        } else if (arg == QLatin1String("--reverse") && takesPages && !stackOnly) {
            options.reverse = true;
        } else if (arg == QLatin1String("--copies") && printOnly) {
            options.copies = countArgument(arg, valueOf(arg));
        } else if (arg == QLatin1String("--printer") && printOnly) {
            options.printer = valueOf(arg);
            if (options.printer.isEmpty())
                throw UsageError { QStringLiteral("--printer needs a printer name") };
        } else if (arg == QLatin1String("--single-job") && printOnly) {
            options.singleJob = true;
        } else if (arg == QLatin1String("--per-ticket") && stackOnly) {
            options.perTicket = countArgument(arg, valueOf(arg));
        } else if (arg == QLatin1String("--output") && (exportOnly || stackOnly)) {
            options.output = valueOf(arg);
            // For stack the output is optional, so an empty name would otherwise look like no
            // --output at all.
            if (options.output.isEmpty())
                throw UsageError { QStringLiteral("--output needs a file name") };
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // A lone "-" is not treated as an option and becomes the layout path.
            throw UsageError { QStringLiteral("'%1' is not an option of %2").arg(arg, first) };
        } else if (options.layoutPath.isEmpty()) {
            // The path may stand anywhere after the command, between options too.
            options.layoutPath = arg;
        } else {
            throw UsageError { QStringLiteral("unexpected argument '%1'").arg(arg) };
        }
    }
    if (options.layoutPath.isEmpty())
        throw UsageError { QStringLiteral("%1 needs a layout file").arg(first) };
    // Tested by the flag, not by the value in options.pages.
    if (takesPages && !pagesSeen)
        throw UsageError { QStringLiteral("%1 needs --pages N").arg(first) };
    if (exportOnly && options.output.isEmpty())
        throw UsageError { QStringLiteral("export needs --output FILE.pdf") };
    return options;
}
