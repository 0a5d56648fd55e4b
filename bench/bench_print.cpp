// Cost of a print job: rendering and spooled bytes through the same path a
// print takes (report rows -> sheets -> PDF), written to a counting device
// instead of the scheduler so that no printer is needed.
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/SheetRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIODevice>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Counts the bytes handed to it and keeps none of them, so no disk or printer speed enters the
// measured time.
class CountingDevice : public QIODevice
{
public:
    qint64 bytes = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        bytes += len;
        // Claiming the full length tells the writer that the whole block was taken, so it neither
        // retries nor reports an error.
        return len;
    }
};

// Rebuilds the table from nothing with two text fields, named 1 and 2, and the given number of
// rows.
void fill(TClientDataSet& table, int rows)
{
    table.Close();
    table.ClearFieldDefs();
    table.AddFieldDef(QStringLiteral("1"));
    table.AddFieldDef(QStringLiteral("2"));
    table.CreateDataSet();
    for (int i = 1; i <= rows; ++i) {
        table.Append();
        // Zero padding gives each row text of equal length: row 7 holds 000007 and A-00007, row
        // 10000 holds 010000 and A-10000.
        table.SetField(QStringLiteral("1"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        table.SetField(QStringLiteral("2"), QStringLiteral("A-%1").arg(i, 5, 10, QLatin1Char('0')));
        table.Post();
    }
}

PrintReport report(TClientDataSet& table)
{
    PrintReport r;
    // The report keeps only the table's address, so the table must outlive it.
    r.DataSet = &table;
    TQRDBText a;
    a.DataField = QStringLiteral("1");
    a.Left = 100;
    a.Top = 60;
    TQRDBText b = a;
    b.DataField = QStringLiteral("2");
    b.Top = 700;
    r.QRBand.Controls = { a, b };
    r.ReportTitle = QStringLiteral("bench");
    return r;
}

struct Result
{
    double ms = 0;
    qint64 bytes = 0;
};

// Leaves the requested range set in the caller's report. The time covers working out the range,
// preparing the run and rendering it.
Result job(PrintReport& r, int first, int last)
{
    r.PrinterSettings.FirstPage = first;
    r.PrinterSettings.LastPage = last;
    QElapsedTimer timer;
    timer.start();
    const auto [f, l] = SheetRenderer::PageRange(r);
    const SheetRun run = SheetRenderer::Prepare(r, f, l);
    CountingDevice device;
    device.open(QIODevice::WriteOnly);
    SheetRenderer::Render(run, &device);
    // A braced list is evaluated left to right, so the clock is read before the byte count.
    return { timer.nsecsElapsed() / 1e6, device.bytes };
}

// Qt's notes (no XDG_RUNTIME_DIR under offscreen and the like) would land in
// the middle of the table; only its critical messages get through.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void line(const char* name, double value, const char* unit)
{
    std::printf("%s\t%.3f\t%s\n", name, value, unit);
}

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. The variable must be set before the application
    // object is built, because Qt reads it there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed ahead of the application object so that messages from its construction are
    // filtered too.
    qInstallMessageHandler(quietQtMessages);
    QGuiApplication app(argc, argv);

    TClientDataSet small;
    fill(small, 10);
    PrintReport smallReport = report(small);
    TClientDataSet large;
    fill(large, 10000);
    PrintReport largeReport = report(large);

    job(smallReport, 1, 10); // warm up fonts
    // Runs the job once and then four times more, keeping the fastest result whole, so its time
    // and byte count belong together.
    auto best = [](auto f) {
        Result r = f();
        for (int i = 0; i < 4; ++i) {
            const Result n = f();
            if (n.ms < r.ms)
                r = n;
        }
        return r;
    };
    const Result ofTen = best([&] { return job(smallReport, 1, 10); });
    const Result firstOfMany = best([&] { return job(largeReport, 1, 10); });
    // The range includes both ends, so this is ten pages, as in the two jobs before it.
    const Result lastOfMany = best([&] { return job(largeReport, 9991, 10000); });
    line("job_10_pages_of_10_page_run", ofTen.ms, "ms, best of 5, render only, no spooler");
    line("job_10_pages_first_of_10000_page_run", firstOfMany.ms,
        "ms, best of 5, render only, no spooler");
    line("job_10_pages_last_of_10000_page_run", lastOfMany.ms,
        "ms, best of 5, render only, no spooler");
    line("job_10_pages_spooled", double(ofTen.bytes), "bytes of PDF");

    // Measured once, not as the best of five. The figures below divide by 10000, taking the range
    // 0 to 0 as the whole run.
    const Result whole = job(largeReport, 0, 0);
    line("single_job_10000_pages", whole.ms, "ms, render only, no spooler");
    // Milliseconds become seconds first: 2000 ms would give 5000 pages/s.
    line("single_job_10000_pages_rate", 10000.0 / (whole.ms / 1000.0), "pages/s");
    line("single_job_10000_pages_spooled_per_page", double(whole.bytes) / 10000.0,
        "bytes of PDF/page");
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so dividing by 1024 gives MiB.
    line("render_benchmark_peak_memory", usage.ru_maxrss / 1024.0,
        "MiB, maxrss of this whole benchmark process");
    return 0;
}
