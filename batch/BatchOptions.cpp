/*
 * Turns zifferon-batch's arguments into a BatchOptions, or throws UsageError at the first thing
 * wrong. Parse settles help and version before it looks up the command, hands shift to parseShift
 * because its arguments follow other rules, and reads the rest in one loop that matches an option
 * together with whether the command takes it. What depends on several arguments waits until the
 * loop ends: the layout, --pages, export's --output and the sheet range, which needs the final
 * page count. countArgument and shiftArgument convert single values and put the option's name into
 * their messages.
 */
#include "batch/BatchOptions.h"

#include <QHash>

namespace {

// A limit above 99999 would also need a wider length check in countArgument.
constexpr int kMaxCount = 10000;
constexpr int kMaxWaitSeconds = 3600;

// The length limit comes before toInt, so the number cannot overflow: five digits reach 99999,
// enough for the largest bound, 10000. "00012" gives 12, while "000012", "+5" and "" become -1,
// which lies below both minimums in use, 0 and 1, and so ends in the same range error.
int countArgument(const QString& option, const QString& text, int min = 1, int max = kMaxCount)
{
    bool digitsOnly = !text.isEmpty() && text.size() <= 5;
    // isDigit alone would accept digits of other scripts; the test below 128 leaves 0 to 9.
    for (const QChar c : text)
        digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
    const int value = digitsOnly ? text.toInt() : -1;
    // The user's text goes in last, so a "%1" within it is not taken for a place to fill.
    if (value < min || value > max)
        throw BatchOptions::UsageError { QStringLiteral(
            "%1 takes a whole number from %2 to %3, not '%4'")
                                             .arg(option)
                                             .arg(min)
                                             .arg(max)
                                             .arg(text) };
    return value;
}

// Passes on the reason PrinterShift::Parse gives, with a name in front, since both the --shift
// option and the shift command come through here.
PrinterShift shiftArgument(const QString& option, const QString& text)
{
    QString error;
    const std::optional<PrinterShift> shift = PrinterShift::Parse(text, &error);
    if (!shift)
        throw BatchOptions::UsageError { QStringLiteral("%1: %2").arg(option, error) };
    return *shift;
}

// shift PRINTER [X,Y]: no options, and a value may start with a minus.
BatchOptions parseShift(const QStringList& args)
{
    BatchOptions options;
    options.command = BatchOptions::Command::Shift;
    if (args.size() < 2 || args[1].isEmpty())
        throw BatchOptions::UsageError { QStringLiteral("shift needs a printer name") };
    if (args.size() > 3)
        throw BatchOptions::UsageError { QStringLiteral("unexpected argument '%1'").arg(args[3]) };
    options.printer = args[1];
    // X,Y is optional: without it options.shift is left alone, which is the form that shows the
    // kept shift.
    if (args.size() == 3)
        options.shift = shiftArgument(QStringLiteral("shift"), args[2]);
    return options;
}

// Fills in the bounds not given and holds them to 1 <= from <= to <= pages.
void settleSheetRange(BatchOptions& options)
{
    // 0 stands for a bound not given: countArgument refuses a 0 from the user, so the two cannot
    // be confused. With 50 pages, --from 20 alone gives 20 to 50 and --to 20 alone gives 1 to 20.
    if (options.fromSheet == 0)
        options.fromSheet = 1;
    if (options.toSheet == 0)
        options.toSheet = options.pages;
    if (options.toSheet > options.pages)
        throw BatchOptions::UsageError { QStringLiteral("--to %1 is beyond the run's %2 pages")
                                             .arg(options.toSheet)
                                             .arg(options.pages) };
    // toSheet is at most pages by now, so this also holds fromSheet within the run: with 50 pages,
    // --from 60 alone is refused because 60 comes after 50.
    if (options.fromSheet > options.toSheet)
        throw BatchOptions::UsageError { QStringLiteral("--from %1 comes after the last sheet %2")
                                             .arg(options.fromSheet)
                                             .arg(options.toSheet) };
}

} // namespace

// Plain text, not built from the constants or from Parse's tables: a new option, command or limit
// has to be written in here too.
QString BatchOptions::Usage()
{
    return QStringLiteral(
        "usage: zifferon-batch check   LAYOUT.zif\n"
        "       zifferon-batch format  LAYOUT.zif\n"
        "       zifferon-batch compose LAYOUT.zif --pages N [--reverse] [--from N] [--to N]\n"
        "       zifferon-batch print   LAYOUT.zif --pages N [--copies N] [--printer NAME]\n"
        "                              [--reverse] [--single-job] [--from N] [--to N]\n"
        "                              [--wait SECONDS] [--follow] [--report FILE.csv]\n"
        "                              [--shift X,Y]\n"
        "       zifferon-batch export  LAYOUT.zif --pages N [--reverse] [--from N] [--to N]\n"
        "                              --output FILE.pdf [--printer NAME]\n"
        "       zifferon-batch advance LAYOUT.zif --pages N [--output FILE.zif]\n"
        "       zifferon-batch stack   LAYOUT.zif --pages N [--per-ticket K] [--output FILE.zif]\n"
        "       zifferon-batch shift   PRINTER [X,Y]\n"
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
        "         no file when the layout has no element. With --printer NAME the\n"
        "         elements are moved by that printer's shift, as its sheets are\n"
        "advance  give every element the value it carries on the sheet after a run\n"
        "         of N pages, counted forward, and save the layout as Save does (in\n"
        "         place, or to --output); the new start values go to standard\n"
        "         output on one line, TAB-separated, in tag order\n"
        "stack    set the start values for a sheet of tickets cut into piles of N\n"
        "         sheets: the elements in reading order, K to a ticket (1 unless\n"
        "         given), each ticket starting where the one before ends; saves the\n"
        "         layout as Save does (in place unless --output) and writes one line\n"
        "         per ticket: its number, TAB, its first value, TAB, its last value\n"
        "shift    show the shift kept for PRINTER (\"RIGHT,DOWN\" in millimetres on\n"
        "         standard output), or keep X,Y for it: every element of every sheet\n"
        "         printed there is moved X mm right and Y mm down (negative: left,\n"
        "         up), each from -20.0 to 20.0; 0,0 removes it. It is the option\n"
        "         zifferon-shift of the user's CUPS options (lpoptions -p PRINTER),\n"
        "         shared with the window; a class of printers has one for all\n"
        "\n"
        "--from N --to M  compose, print or export only sheets N to M of the run, as\n"
        "         the window's reprint does (1 <= N <= M <= pages; either may be left\n"
        "         out). Sheet numbers are positions in the run as printed.\n"
        "--wait SECONDS  print's wait after each job before the spooler is asked,\n"
        "         0 to 3600, 10 unless given\n"
        "--follow  after the last job, follow print's jobs at the scheduler to their\n"
        "         end, each change on standard error; exit 1 with one line per job\n"
        "         that was cancelled or aborted, naming its sheets\n"
        "--report FILE.csv  write print's jobs as CSV when it ends: one row per job\n"
        "         and element, with the sheets, the numbers and the last state seen\n"
        "--shift X,Y  print with this shift instead of the printer's own (0,0:\n"
        "         none); a shift that moves an element off the sheet refuses the\n"
        "         run before any job\n"
        "\n"
        "N and K are whole numbers from 1 to 10000. Exit codes: 0 done, 1 a layout,\n"
        "composition or print failure (one line on standard error, the error\n"
        "box's text; with --follow, sheets not printed), 2 a usage error, 130 a\n"
        "print stopped by Ctrl-C.\n");
}

BatchOptions BatchOptions::Parse(const QStringList& args)
{
    if (args.isEmpty())
        throw UsageError { QStringLiteral("a command is missing") };

    BatchOptions options;
    const QString& first = args.first();
    // "zifferon-batch print --help" asks for help too, not for a print.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        // Comes before the command is looked up, so even an unknown command with --help gets the
        // help, and so does a -h standing where an option's value would.
        options.command = Command::Help;
        return options;
    }
    // Recognised in first place only: "check --version" ends in the loop's error for options the
    // command does not take.
    if (first == QLatin1String("--version")) {
        if (args.size() > 1)
            throw UsageError { QStringLiteral("--version takes no arguments") };
        options.command = Command::Version;
        return options;
    }

    static const QHash<QString, Command> commands {
        { QStringLiteral("check"), Command::Check },
        { QStringLiteral("format"), Command::Format },
        { QStringLiteral("compose"), Command::Compose },
        { QStringLiteral("print"), Command::Print },
        { QStringLiteral("export"), Command::Export },
        { QStringLiteral("stack"), Command::Stack },
        { QStringLiteral("advance"), Command::Advance },
        { QStringLiteral("shift"), Command::Shift },
    };
    const auto found = commands.constFind(first);
    if (found == commands.cend())
        throw UsageError { QStringLiteral("unknown command '%1'").arg(first) };
    options.command = *found;
    // Leaves before the loop, which would take the printer's name for a layout path and a shift
    // such as -1,2 for an unknown option.
    if (options.command == Command::Shift)
        return parseShift(args);

    // Which options each command takes.
    const bool takesRun = options.command == Command::Compose || options.command == Command::Print
        || options.command == Command::Export;
    const bool takesPages
        = takesRun || options.command == Command::Advance || options.command == Command::Stack;
    const bool printOnly = options.command == Command::Print;
    const bool exportOnly = options.command == Command::Export;
    const bool stackOnly = options.command == Command::Stack;
    const bool takesOutput
        = exportOnly || options.command == Command::Advance || options.command == Command::Stack;

    // Records that the option was there, so the check after the loop does not lean on the value
    // options.pages starts with.
    bool pagesSeen = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Steps i onto the value, so the loop does not read it again as an argument; call it once
        // per option. The value is taken as it stands, which lets "--shift -1,2" through but also
        // makes "--output --reverse" take --reverse as the file name. arg still refers to the
        // option afterwards, as it is bound to the list's element and not to i.
        auto valueOf = [&](const QString& option) -> QString {
            if (i + 1 >= args.size())
                throw UsageError { QStringLiteral("%1 needs a value").arg(option) };
            return args[++i];
        };
        // An option's branch tests the command along with the name, so an option the command does
        // not take falls through to the error near the end: "check a.zif --pages 5" reports that
        // '--pages' is not an option of check. An option given twice keeps the later value.
        if (arg == QLatin1String("--pages") && takesPages) {
            options.pages = countArgument(arg, valueOf(arg));
            pagesSeen = true;
        } else if (arg == QLatin1String("--reverse") && takesRun) {
            options.reverse = true;
        } else if (arg == QLatin1String("--from") && takesRun) {
            options.fromSheet = countArgument(arg, valueOf(arg));
        } else if (arg == QLatin1String("--to") && takesRun) {
            options.toSheet = countArgument(arg, valueOf(arg));
        } else if (arg == QLatin1String("--wait") && printOnly) {
            // Here 0 is a real value, no wait, so the minimum is passed explicitly.
            options.waitSeconds = countArgument(arg, valueOf(arg), 0, kMaxWaitSeconds);
        } else if (arg == QLatin1String("--copies") && printOnly) {
            options.copies = countArgument(arg, valueOf(arg));
        } else if (arg == QLatin1String("--shift") && printOnly) {
            options.shift = shiftArgument(arg, valueOf(arg));
        } else if (arg == QLatin1String("--printer") && (printOnly || exportOnly)) {
            options.printer = valueOf(arg);
            if (options.printer.isEmpty())
                throw UsageError { QStringLiteral("--printer needs a printer name") };
        } else if (arg == QLatin1String("--follow") && printOnly) {
            options.follow = true;
        } else if (arg == QLatin1String("--report") && printOnly) {
            options.report = valueOf(arg);
            if (options.report.isEmpty())
                throw UsageError { QStringLiteral("--report needs a file name") };
        } else if (arg == QLatin1String("--single-job") && printOnly) {
            options.singleJob = true;
        } else if (arg == QLatin1String("--per-ticket") && stackOnly) {
            options.perTicket = countArgument(arg, valueOf(arg));
        } else if (arg == QLatin1String("--output") && takesOutput) {
            options.output = valueOf(arg);
            // Refusing an empty name lets an empty options.output mean that the option was not
            // given, as the export check relies on.
            if (options.output.isEmpty())
                throw UsageError { QStringLiteral("--output needs a file name") };
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            throw UsageError { QStringLiteral("'%1' is not an option of %2").arg(arg, first) };
        } else if (options.layoutPath.isEmpty()) {
            // An empty argument leaves layoutPath empty, so it ends in the missing-layout error
            // unless a later one fills it.
            options.layoutPath = arg;
        } else {
            throw UsageError { QStringLiteral("unexpected argument '%1'").arg(arg) };
        }
    }
    if (options.layoutPath.isEmpty())
        throw UsageError { QStringLiteral("%1 needs a layout file").arg(first) };
    if (takesPages && !pagesSeen)
        throw UsageError { QStringLiteral("%1 needs --pages N").arg(first) };
    if (exportOnly && options.output.isEmpty())
        throw UsageError { QStringLiteral("export needs --output FILE.pdf") };
    // Waits until here because --from and --to may come before --pages on the command line.
    if (takesRun)
        settleSheetRange(options);
    return options;
}
