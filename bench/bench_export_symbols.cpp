// Sheets carrying their number as a Code 128 symbol and as a QR code: the
// real zifferon-batch exporting them beside reportlab drawing the same two
// symbols with its own encoders; where the time goes (the encoder alone, per
// symbol); and one preview sheet with both.
#include "barcode/BarcodeSymbol.h"
#include "bench/ChildRun.h"
#include "report/PreviewRun.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The row names and notes below repeat 2000 as text, and the wall time note repeats the 3 runs, so
// these constants cannot change alone.
constexpr int kSheets = 2000;
constexpr int kRuns = 3;
const char* const kPython = "/usr/bin/python3";

struct Series
{
    std::vector<double> wallMs;
    std::string failure;
    long long bytes = 0;
};

// Adds one run to the series, or does nothing once an earlier run has failed. The size kept is
// that of the latest successful run.
void runOnce(Series& series, const std::vector<std::string>& argv, const std::string& output)
{
    if (!series.failure.empty())
        return;
    // Removed first, so that the size read afterwards cannot belong to an earlier run's file.
    std::remove(output.c_str());
    const bench::ChildResult r = bench::RunChild(argv, { "QT_QPA_PLATFORM=offscreen" }, 600000);
    if (!r.ExitedCleanly()) {
        series.failure = bench::Failure(r);
        return;
    }
    series.wallMs.push_back(r.WallMs);
    series.bytes = QFileInfo(QString::fromStdString(output)).size();
}

void report(const std::string& prefix, const Series& s)
{
    if (!s.failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", prefix.c_str(), s.failure.c_str());
        bench::MissingRow((prefix + "_2000_sheets_wall").c_str(), "ms");
        bench::MissingRow((prefix + "_bytes_per_sheet").c_str(), "bytes");
        return;
    }
    bench::Row((prefix + "_2000_sheets_wall").c_str(), bench::Median(s.wallMs),
        "ms, median of 3 runs, process start to exit", 1);
    bench::Row((prefix + "_bytes_per_sheet").c_str(), double(s.bytes) / kSheets,
        "bytes, file size / 2000", 1);
}

// Microseconds per symbol for the encoder and its shapes alone.
double encodeMicros(Symbology symbology)
{
    constexpr int count = 2000;
    QElapsedTimer timer;
    timer.start();
    // Summing the bars uses each result and shows whether encoding worked at all: if no symbol
    // yields a bar, the function returns -1 instead of a time.
    int bars = 0;
    for (int i = 0; i < count; ++i) {
        // The numbers run from 100000 to 101999, so each call encodes different content of the
        // same six-digit length.
        const auto symbol
            = EncodeBarcode(symbology, QString::number(100000 + i).rightJustified(6, '0'), 10);
        bars += symbol ? static_cast<int>(symbol->Bars.size()) : 0;
    }
    // Nanoseconds to microseconds, then per symbol: 50 ms in total is 50000 us, or 25 us each.
    // Building the number string is included.
    const double micros = timer.nsecsElapsed() / 1e3 / count;
    return bars > 0 ? micros : -1;
}

// Layout for the preview measurement, built in memory: Code 128 at the top and QR below it, with
// the same left edge and caption.
PageLayout twoSymbols()
{
    PageLayout layout;
    const Symbology symbols[] { Symbology::Code128, Symbology::Qr };
    for (int i = 0; i < 2; ++i) {
        LayoutElement e;
        e.Tag = i + 1;
        e.Caption = QStringLiteral("000001");
        e.Left = 40;
        e.Top = i == 0 ? 40 : 200;
        e.ParentFont = false;
        // The font name is what selects the symbology, so each element gets a font of its own.
        e.Font.Name = SymbologyFontName(symbols[i]);
        e.Font.SetSize(10);
        layout.Elements.push_back(e);
    }
    return layout;
}

} // namespace

int main(int argc, char** argv)
{
    // Created before any painting, as Qt needs it for fonts. This process takes its platform from
    // the environment; only the children started by runOnce are given offscreen explicitly.
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_export_symbols: no temporary folder\n");
        return 1;
    }
    const std::string ours = dir.filePath(QStringLiteral("export.pdf")).toStdString();
    const std::string theirs = dir.filePath(QStringLiteral("peer.pdf")).toStdString();
    const std::vector<std::string> exportArgs { ZIFFERON_BATCH_EXE, "export",
        ZIFFERON_BENCH_DIR "/fixtures/two_symbols.zif", "--pages", std::to_string(kSheets),
        "--output", ours };
    const std::vector<std::string> peerArgs { kPython,
        ZIFFERON_BENCH_DIR "/peer_reportlab_symbols.py", theirs, std::to_string(kSheets) };

    Series export_;
    Series peer;
    const bench::ChildResult probe = bench::RunChild({ kPython, "-c", "import reportlab" });
    // A failure set here makes runOnce skip the peer in each round, and report then prints its
    // missing rows.
    if (!probe.ExitedCleanly())
        peer.failure = std::string("reportlab is not available to ") + kPython
            + " (bench/setup-peer.sh installs it)";
    for (int i = 0; i < kRuns; ++i) {
        runOnce(export_, exportArgs, ours);
        runOnce(peer, peerArgs, theirs);
    }
    report("symbols_export", export_);
    report("symbols_peer_reportlab", peer);
    if (export_.failure.empty() && peer.failure.empty()) {
        // Export over peer, so below 1 the export is faster: 300 ms against 10000 ms gives 0.03,
        // within the goal.
        bench::Row("symbols_export_wall_over_peer_wall",
            bench::Median(export_.wallMs) / bench::Median(peer.wallMs), "x (goal: at most 0.05)",
            3);
    } else {
        bench::MissingRow("symbols_export_wall_over_peer_wall", "x");
    }

    bench::Row("symbols_encode_qr", encodeMicros(Symbology::Qr),
        "us per symbol, libzint and its shapes", 1);
    bench::Row("symbols_encode_code128", encodeMicros(Symbology::Code128),
        "us per symbol, libzint and its shapes", 1);

    // One preview sheet of a long run, painted as the preview paints it.
    const PreviewRun run(twoSymbols(), -1, 10000, 1, false, false, 10);
    // A4 is 210 by 297 mm. At 620 pixels across, the scale is about 2.95 pixels per mm and the
    // height about 877, which fits in 880.
    QImage frame(620, 880, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> draws;
    QElapsedTimer timer;
    for (int i = 0; i < 25; ++i) {
        frame.fill(Qt::white);
        // Restarted after the fill, so clearing the frame is not timed, while setting up the
        // painter is.
        timer.restart();
        QPainter painter(&frame);
        painter.scale(620 / 210.0, 620 / 210.0);
        // A different sheet each round, 5000 to 5024, so the number to draw changes between
        // frames.
        run.Paint(painter, 5000 + i);
        // Ended before the clock is read, so that finishing the painting is timed and the image is
        // free for the next fill.
        painter.end();
        draws.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::Row("symbols_preview_sheet_median", bench::Median(draws),
        "ms, one A4 sheet with both symbols (goal: under 16)", 3);
    return 0;
}
