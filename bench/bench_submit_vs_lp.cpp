// Handing 10-sheet jobs to a CUPS scheduler: `lp`, a new process per job, and
// `zifferon-batch print --wait 0`, one process for the run, send the same
// document to the same private scheduler in one run. The batch tool's wall
// time per job against lp's, and its CPU time per job, show whether the tool
// waits by sleeping or by spinning. The CPU time of the submission path alone
// (binding the printer afresh and handing the document over, as the
// rendering thread does) is measured in this process, without the rendering
// and the tool's start-up.
#include "bench/ChildRun.h"
#include "report/TQRPrinter.h"
#include "scheduler/PrinterList.h"
#include "scheduler/SpoolSubmitter.h"
#include "tests/support/PrivateCups.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kJobs = 100; // per side and round
constexpr int kRounds = 3;
const char* const kQueue = "Zifferon_Bench";
const char* const kTitle = "Нумерация с 1 по 10";

const char* const kRows[] = {
    "submit_10_sheets_lp_per_job",
    "submit_10_sheets_batch_per_job",
    "submit_10_sheets_batch_over_lp_ratio",
    "submit_10_sheets_batch_cpu_per_job",
    "submit_10_sheets_submission_path_cpu_per_job",
    "submit_10_sheets_lp_cpu_per_job",
};

int missing(const std::string& why)
{
    std::fprintf(stderr, "bench_submit_vs_lp: %s\n", why.c_str());
    for (const char* row : kRows)
        bench::MissingRow(row, "");
    return 0;
}

std::vector<std::string> batchPrint(int sheets)
{
    return { ZIFFERON_BATCH_EXE, "print", ZIFFERON_BENCH_DIR "/fixtures/two_counters.zif",
        "--pages", std::to_string(sheets), "--printer", kQueue, "--wait", "0" };
}

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the rendering thread does with a finished document, job after job: a
// printer bound afresh, the document handed over. False on a failure.
bool submitInProcess(int index, const QString& document, const QString& media, double* cpuMs)
{
    const double start = processCpuMs();
    for (int i = 0; i < kJobs; ++i) {
        const TQRPrinter printer(index);
        QString error;
        if (!SpoolSubmitter::Submit(
                printer.PrinterName(), document, QString::fromUtf8(kTitle), 1, media, &error)) {
            std::fprintf(stderr, "bench_submit_vs_lp: %s\n", qPrintable(error));
            return false;
        }
    }
    *cpuMs = (processCpuMs() - start) / kJobs;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        return missing("no lp on PATH (cups-client)");
    PrivateCups cups({ QString::fromLatin1(kQueue) }, QString::fromLatin1(kQueue));
    if (!cups.Start())
        return missing("private scheduler: " + cups.ErrorString().toStdString());
    const std::vector<std::string> offscreen { "QT_QPA_PLATFORM=offscreen" };

    try {
        // The first job also warms the caches; the document it spooled is what
        // lp and the submission path send afterwards, with the paper it asked for.
        const bench::ChildResult first = bench::RunChild(batchPrint(10), offscreen);
        const QList<PrivateCups::Job> spooled = cups.Jobs();
        if (!first.ExitedCleanly() || spooled.size() != 1)
            return missing("the first job was not sent: " + bench::Failure(first));
        QTemporaryDir dir;
        const QString document = dir.filePath(QStringLiteral("ten.pdf"));
        if (!dir.isValid() || !QFile::copy(spooled.first().DocumentPath, document))
            return missing("cannot copy the spooled document");
        const QString media = spooled.first().Media;
        const std::vector<std::string> lpJob { lp.toStdString(), "-d", kQueue, "-t", kTitle, "-o",
            "media=" + media.toStdString(), document.toStdString() };
        const int index
            = static_cast<int>(PrinterList::Read().Names.indexOf(QString::fromLatin1(kQueue)));

        std::vector<double> ofLp, ofBatch, ratios, batchCpu, pathCpu, lpCpu;
        for (int round = 0; round < kRounds; ++round) {
            // Side by side in each round, so that a busy moment of the machine
            // or the scheduler's growing job history weighs on all three.
            double lpWallMs = 0;
            double lpCpuMs = 0;
            for (int i = 0; i < kJobs; ++i) {
                const bench::ChildResult r = bench::RunChild(lpJob);
                if (!r.ExitedCleanly())
                    return missing("lp failed: " + bench::Failure(r));
                lpWallMs += r.WallMs;
                lpCpuMs += r.CpuMs;
            }
            const bench::ChildResult r = bench::RunChild(batchPrint(10 * kJobs), offscreen);
            if (!r.ExitedCleanly())
                return missing("zifferon-batch failed: " + bench::Failure(r));
            double submissionCpuMs = 0;
            if (!submitInProcess(index, document, media, &submissionCpuMs))
                return missing("the submission path failed");
            ofLp.push_back(lpWallMs / kJobs);
            ofBatch.push_back(r.WallMs / kJobs);
            ratios.push_back(r.WallMs / lpWallMs);
            batchCpu.push_back(r.CpuMs / kJobs);
            pathCpu.push_back(submissionCpuMs);
            lpCpu.push_back(lpCpuMs / kJobs);
        }

        bench::Row(kRows[0], bench::Median(ofLp),
            "ms per job, lp -d Q -t T -o media=M ten.pdf, median of 3x100");
        bench::Row(kRows[1], bench::Median(ofBatch),
            "ms per job, zifferon-batch print --wait 0, median of 3x100");
        bench::Row(kRows[2], bench::Median(ratios), "x (batch / lp, same jobs, same scheduler)", 2);
        bench::Row(kRows[3], bench::Median(batchCpu),
            "ms CPU per job, whole process: rendering and start-up included");
        bench::Row(kRows[4], bench::Median(pathCpu),
            "ms CPU per job, printer bound afresh + document handed over");
        bench::Row(kRows[5], bench::Median(lpCpu), "ms CPU per job, a process each");
    } catch (const std::exception& e) {
        return missing(e.what());
    }
    return 0;
}
