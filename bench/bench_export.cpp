// The PDF export as a user runs it: the real zifferon-batch writing 10000
// sheets of a two-counter layout, beside reportlab writing the same sheets
// from Debian's python. Each run is a fresh process; its peak memory is the
// child's ru_maxrss from wait4.
#include "bench/ChildRun.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The row names and notes in report spell out 10000 and do not follow this constant, so they have
// to change with it. checkPdf pads the last number to six digits, so the value must stay at or
// below 999999.
constexpr int kSheets = 10000;
constexpr int kRuns = 5;
const char* const kPython = "/usr/bin/python3"; // Debian's, where python3-reportlab lives

// Results of one command over its repeated runs. A successful run adds one entry to both vectors,
// so they stay the same length. The first failure is kept and ends the series.
struct Series
{
    std::vector<double> wallMs;
    std::vector<long> maxRssKb;
    std::string failure; // empty while every run succeeded
    long long bytes = 0;
};

void runOnce(Series& series, const std::vector<std::string>& argv, const std::string& output)
{
    if (!series.failure.empty())
        return;
    // With the old file gone, a child that exits cleanly without writing anything gives a size of
    // 0 instead of the size left by the run before.
    std::remove(output.c_str()); // every run writes a new file
    const bench::ChildResult r = bench::RunChild(argv, { "QT_QPA_PLATFORM=offscreen" }, 300000);
    if (!r.ExitedCleanly()) {
        series.failure = bench::Failure(r);
        return;
    }
    series.wallMs.push_back(r.WallMs);
    series.maxRssKb.push_back(r.MaxRssKb);
    series.bytes = QFileInfo(QString::fromStdString(output)).size();
}

// Counts occurrences that do not overlap, since the search resumes after the whole word: "0000000"
// holds "000" twice, not five times. The word must not be empty, or the search would stay at one
// position forever.
int count(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + word.size()))
        ++n;
    return n;
}

struct Check
{
    bool ok = true;
    int toolStderrLines = 0;
};

// The file has every sheet, and the first and last sheets carry their number
// twice. Anything the poppler tools say on stderr counts against it too.
Check checkPdf(const std::string& label, const std::string& path)
{
    Check check;
    // Records the problem without leaving checkPdf, so a single call can report several of them.
    auto fail = [&](const std::string& why) {
        check.ok = false;
        std::fprintf(stderr, "%s: %s\n", label.c_str(), why.c_str());
    };
    // Returns what the tool wrote to stdout even when it failed. The checks below then run on that
    // text, and an empty one gives -1 pages and 0 occurrences.
    auto tool = [&](const std::vector<std::string>& argv) {
        const bench::ChildResult r = bench::RunChild(argv);
        if (!r.ExitedCleanly())
            fail(argv[0] + " failed: " + bench::Failure(r));
        else if (!r.Err.empty())
            fail(argv[0] + " printed on stderr: " + r.Err);
        for (char c : r.Err)
            check.toolStderrLines += c == '\n';
        // A last line without a newline counts too: "a\nb" has one newline but gives 2.
        if (!r.Err.empty() && r.Err.back() != '\n')
            ++check.toolStderrLines;
        return r.Out;
    };
    const std::string info = tool({ "/usr/bin/pdfinfo", path });
    // The leading newline ties the match to the start of a line. The pattern is 7 characters long,
    // so at + 7 is just past the colon, and atoi skips the spaces before the number.
    const size_t at = info.find("\nPages:");
    const int pages = at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 7);
    if (pages != kSheets)
        fail("pdfinfo counts " + std::to_string(pages) + " pages, not " + std::to_string(kSheets));
    const std::string last = std::to_string(kSheets);
    // Page to extract and the number expected on it. For 10000 sheets the last number has five
    // digits, so one zero is put in front: "010000".
    const struct
    {
        std::string page;
        std::string number;
    } sheets[] = { { "1", "000001" }, { last, std::string(6 - last.size(), '0') + last } };
    for (const auto& sheet : sheets) {
        // Equal -f and -l values limit the text to one page, and "-" sends it to stdout, where
        // tool picks it up.
        const std::string text
            = tool({ "/usr/bin/pdftotext", "-f", sheet.page, "-l", sheet.page, path, "-" });
        const int n = count(text, sheet.number);
        if (n != 2)
            fail("page " + sheet.page + " has \"" + sheet.number + "\" " + std::to_string(n)
                + " times, not twice");
    }
    return check;
}

// Prints one series as table rows. A failed series gives its reason on stderr and placeholder
// rows, and returns before the figures or the check are read. A null check leaves out the check
// rows.
void report(const char* prefix, const Series& s, const Check* check)
{
    const std::string p(prefix);
    auto name = [&](const char* suffix) { return p + suffix; };
    if (!s.failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", prefix, s.failure.c_str());
        for (const char* suffix : { "_10000_sheets_wall", "_10000_sheets_rate", "_bytes_per_sheet",
                 "_peak_memory", "_check" })
            bench::MissingRow(name(suffix).c_str(), "");
        return;
    }
    const double wall = bench::Median(s.wallMs);
    // Needs at least one successful run, because max_element on an empty vector returns end(),
    // which must not be dereferenced.
    const long rss = *std::max_element(s.maxRssKb.begin(), s.maxRssKb.end());
    bench::Row(
        name("_10000_sheets_wall").c_str(), wall, "ms, median of 5 runs, process start to exit", 1);
    // Wall time is in ms, so a median of 2000 gives 10000 / 2 = 5000 sheets/s.
    bench::Row(name("_10000_sheets_rate").c_str(), kSheets / (wall / 1000.0),
        "sheets/s, from the median", 0);
    bench::Row(
        name("_bytes_per_sheet").c_str(), double(s.bytes) / kSheets, "bytes, file size / 10000", 1);
    bench::Row(
        name("_peak_memory").c_str(), rss / 1024.0, "MiB, child maxrss, largest of 5 runs", 1);
    if (check) {
        bench::Row(name("_check").c_str(), check->ok ? 1 : 0,
            "1 = 10000 pages, 1st/last sheet numbered twice", 0);
        bench::Row(name("_check_tool_stderr_lines").c_str(), check->toolStderrLines,
            "lines pdfinfo/pdftotext printed on stderr", 0);
    }
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_export: no temporary folder\n");
        return 1;
    }
    const std::string ours = dir.filePath(QStringLiteral("export.pdf")).toStdString();
    const std::string theirs = dir.filePath(QStringLiteral("peer.pdf")).toStdString();
    const std::vector<std::string> exportArgs { ZIFFERON_BATCH_EXE, "export",
        ZIFFERON_BENCH_DIR "/fixtures/two_counters.zif", "--pages", std::to_string(kSheets),
        "--output", ours };
    const std::vector<std::string> peerArgs { kPython, ZIFFERON_BENCH_DIR "/peer_reportlab.py",
        theirs, std::to_string(kSheets) };

    Series export_;
    Series peer;
    // Asks once whether the peer can run. Setting the failure before the loop makes runOnce skip
    // its runs, while the export is still measured.
    const bench::ChildResult probe = bench::RunChild({ kPython, "-c", "import reportlab" });
    if (!probe.ExitedCleanly())
        peer.failure = std::string("reportlab is not available to ") + kPython
            + " (bench/setup-peer.sh installs it)";

    // Alternating, so that both see the machine in the same state.
    for (int i = 0; i < kRuns; ++i) {
        runOnce(export_, exportArgs, ours);
        runOnce(peer, peerArgs, theirs);
    }

    Check exportCheck;
    // This has to come before the shorter runs at the end, which write 100 and 1000 sheets to the
    // same path. After a failed series the Check keeps its default ok, but report does not read
    // it.
    if (export_.failure.empty())
        exportCheck = checkPdf("export_check", ours);
    report("export", export_, &exportCheck);

    Check peerCheck;
    if (peer.failure.empty())
        peerCheck = checkPdf("peer_reportlab_check", theirs);
    report("peer_reportlab", peer, &peerCheck);

    // Both medians need data, so one failed series is enough to lose the ratio. A peer at 6000 ms
    // and an export at 2000 ms give 3.
    if (export_.failure.empty() && peer.failure.empty()) {
        bench::Row("peer_reportlab_wall_over_export_wall",
            bench::Median(peer.wallMs) / bench::Median(export_.wallMs),
            "x (above 1: the export is faster)", 2);
    } else {
        bench::MissingRow("peer_reportlab_wall_over_export_wall", "x");
    }

    // Peak memory against the run's length: flat means the sheets stream out.
    for (const int sheets : { 100, 1000 }) {
        std::vector<std::string> args = exportArgs;
        // Index 4 is the value after "--pages" in exportArgs; inserting an argument before it
        // would shift this.
        args[4] = std::to_string(sheets);
        // A new Series for each length, so a failure at 100 sheets does not stop the runs at 1000.
        Series shorter;
        for (int i = 0; i < 3; ++i)
            runOnce(shorter, args, ours);
        const std::string row = "export_peak_memory_" + std::to_string(sheets) + "_sheets";
        if (!shorter.failure.empty()) {
            std::fprintf(stderr, "%s: %s\n", row.c_str(), shorter.failure.c_str());
            bench::MissingRow(row.c_str(), "MiB");
            continue;
        }
        bench::Row(row.c_str(),
            *std::max_element(shorter.maxRssKb.begin(), shorter.maxRssKb.end()) / 1024.0,
            "MiB, child maxrss, largest of 3 runs", 1);
    }
    return 0;
}
