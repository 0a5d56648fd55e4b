// One print job of 10 sheets, rendered and handed to a CUPS scheduler, when the
// run has 10 rows and when it has 10000: a job's cost should not grow with the
// run it belongs to. The job takes the rendering thread's path (range, copy of
// the rows, PDF into a temporary file, submission) on a private scheduler, so
// no real printer and not the machine's own cupsd is involved.
#include "bench/ChildRun.h"
#include "layout_files/LayoutFile.h"
#include "layout_files/PageSettingsAfterLoad.h"
#include "model/SheetPaper.h"
#include "printing/PrintComposition.h"
#include "printing/PrintPlan.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/SheetRenderer.h"
#include "report/TQRPrinter.h"
#include "scheduler/SpoolSubmitter.h"
#include "tests/support/PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr int kBatch = 10; // the print worker's jobs
constexpr int kRepeats = 9;

// A run composed as Start composes it. The report reads the table, so
// neither may move.
struct Run
{
    TClientDataSet table;
    PrintReport report;

    Run(const PageLayout& layout, int rows)
    {
        report.DataSet = &table;
        PreparePrintData(layout.Page, -1, layout.Elements, rows, 1, false, report, table);
    }
};

struct Job
{
    double ms = 0;
    int id = 0;
    QString error;
};

// What the print worker sets for its job jobIndex, then what the rendering
// thread does with it (TQuickRep::StartBackgroundPrint). The printer is bound
// once beforehand: only rendering and submitting are timed.
Job printJob(Run& run, int jobIndex, const QString& printer)
{
    const PrintPlan::Job planned = PrintPlan::JobAt(jobIndex, run.table.RecordCount(), kBatch);
    run.report.PrinterSettings.FirstPage = planned.First;
    run.report.PrinterSettings.LastPage = planned.Last;
    run.report.ReportTitle = planned.Title;

    Job job;
    QElapsedTimer timer;
    timer.start();
    const auto [first, last] = SheetRenderer::PageRange(run.report);
    const SheetRun sheets = SheetRenderer::Prepare(run.report, first, last);
    const int copies = qMax(run.report.PrinterSettings.Copies, 1);
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zifferon-job-XXXXXX.pdf"));
        if (!file.open()) {
            job.error = file.errorString();
        } else {
            job.error = SheetRenderer::Render(sheets, &file);
            if (job.error.isEmpty() && !file.flush())
                job.error = file.errorString();
            if (job.error.isEmpty())
                job.id = SpoolSubmitter::Submit(printer, file.fileName(), sheets.Title, copies,
                    SheetPaper::MediaName(sheets.Layout), &job.error);
        }
    }
    job.ms = timer.nsecsElapsed() / 1e6;
    if (job.id == 0 && job.error.isEmpty())
        job.error = QStringLiteral("no job id");
    return job;
}

const char* const kRows[] = {
    "job_10_sheets_to_cups_of_10_row_run",
    "job_10_sheets_to_cups_of_10000_row_run",
    "job_10_sheets_to_cups_of_10000_row_run_first",
    "job_10_sheets_to_cups_10000_over_10_row_ratio",
};

// Qt's notes (no XDG_RUNTIME_DIR under offscreen and the like) would land in
// the middle of the table; only its critical messages get through.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int missing(const QString& why)
{
    std::fprintf(stderr, "bench_cups_job: %s\n", qPrintable(why));
    for (const char* row : kRows)
        bench::MissingRow(row, "");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    QGuiApplication app(argc, argv);

    PrivateCups cups({ QStringLiteral("Zifferon_Bench") }, QStringLiteral("Zifferon_Bench"));
    if (!cups.Start())
        return missing(QStringLiteral("private scheduler: ") + cups.ErrorString());

    try {
        PageLayout layout
            = LoadLayoutFile(QStringLiteral(ZIFFERON_BENCH_DIR "/fixtures/two_counters.zif"));
        BringPageSettingsInLine(layout.Page, PageSettingsPanelState {});
        auto small = std::make_unique<Run>(layout, 10);
        auto large = std::make_unique<Run>(layout, 10000);
        const QString printer = TQRPrinter(-1).PrinterName();
        const int lastJob = PrintPlan::JobCount(10000, kBatch) - 1; // sheets 9991..10000

        std::vector<double> ofSmall, ofLarge, ofLargeFirst;
        for (int i = -1; i < kRepeats; ++i) { // the first round warms fonts and the connection
            // Interleaved, so that a slow moment of the machine hits all three.
            const Job a = printJob(*small, 0, printer);
            const Job b = printJob(*large, lastJob, printer);
            const Job c = printJob(*large, 0, printer);
            for (const Job* j : { &a, &b, &c }) {
                if (!j->error.isEmpty())
                    return missing(QStringLiteral("a job was not sent: ") + j->error);
            }
            if (i < 0)
                continue;
            ofSmall.push_back(a.ms);
            ofLarge.push_back(b.ms);
            ofLargeFirst.push_back(c.ms);
        }

        // The scheduler holds what was sent: the last job has the run's last sheets.
        const QList<PrivateCups::Job> jobs = cups.Jobs();
        const int received
            = jobs.isEmpty() ? -1 : PrivateCups::PdfPageCount(jobs[jobs.size() - 2].DocumentPath);
        if (jobs.size() != 3 * (kRepeats + 1) || received != kBatch) {
            std::fprintf(stderr, "bench_cups_job: the scheduler holds %d jobs, one of %d sheets\n",
                int(jobs.size()), received);
        }

        const double s = bench::Median(ofSmall);
        const double l = bench::Median(ofLarge);
        bench::Row(kRows[0], s, "ms, median of 9, render + submit, sheets 1..10 of 10");
        bench::Row(kRows[1], l, "ms, median of 9, render + submit, sheets 9991..10000");
        bench::Row(kRows[2], bench::Median(ofLargeFirst),
            "ms, median of 9, render + submit, sheets 1..10 of 10000");
        bench::Row(kRows[3], l / s, "x (9991..10000 of 10000 / 1..10 of 10)", 2);
    } catch (const std::exception& e) {
        return missing(QString::fromUtf8(e.what()));
    }
    return 0;
}
