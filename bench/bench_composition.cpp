// Composing a long run: 10000 pages of 4 elements, forward and reversed; its
// time in this process, its peak memory in fresh child processes (median of
// 3 each). Then two pages of 16000 and of 32000 elements.
#include "bench/ChildRun.h"
#include "printing/PrintComposition.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::vector<LayoutElement> fourElements()
{
    const char* captions[] = { "000000", "9", "0099", "$FF" };
    std::vector<LayoutElement> items;
    for (int i = 0; i < 4; ++i) {
        LayoutElement e;
        e.Tag = i + 1;
        e.Caption = QString::fromLatin1(captions[i]);
        e.Left = 100 * i;
        e.Top = 50 * i;
        items.push_back(e);
    }
    return items;
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing
{
    double wallMs;
    double cpuMs; // steadier than wall time on a busy machine
};

Timing median(bool reverse, int runs)
{
    const auto items = fourElements();
    TQRPage page;
    PrintReport report;
    TClientDataSet table;
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        PreparePrintData(page, -1, items, 10000, 1, reverse, report, table);
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return { wall[wall.size() / 2], cpu[cpu.size() / 2] };
}

// A layout with very many elements, each its own column, composed for two
// pages: the cost of resolving the column names.
double manyElementsMs(int count, int runs)
{
    std::vector<LayoutElement> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items[i].Tag = i + 1;
        items[i].Caption = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    }
    TQRPage page;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        PrintReport report;
        TClientDataSet table;
        const double cpuStart = threadCpuMs();
        PreparePrintData(page, -1, items, 2, 1, false, report, table);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    std::sort(cpu.begin(), cpu.end());
    return cpu[cpu.size() / 2];
}

// Bytes the open table holds for its rows.
qint64 tableBytes()
{
    TQRPage page;
    PrintReport report;
    TClientDataSet table;
    PreparePrintData(page, -1, fourElements(), 10000, 1, false, report, table);
    return table.ByteSize();
}

// This process's peak resident memory in kB. Unlike ru_maxrss it starts from
// nothing at exec, whatever the parent held.
long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The child for the memory rows: a fresh process that sets up what a
// composition needs, composes once ("compose") or not at all ("idle") and
// prints its peak.
int peakChild(const char* mode)
{
    const auto items = fourElements();
    TQRPage page;
    PrintReport report;
    TClientDataSet table;
    report.DataSet = &table;
    if (std::strcmp(mode, "compose") == 0)
        PreparePrintData(page, -1, items, 10000, 1, false, report, table);
    std::printf("%ld\n", peakResidentKb());
    return 0;
}

// Median peak (kB) of a few children in the given mode, or -1.
long childPeakKb(const std::string& self, const char* mode)
{
    std::vector<long> peaks;
    for (int i = 0; i < 3; ++i) {
        const bench::ChildResult r = bench::RunChild({ self, "--peak-child", mode });
        const long peak = r.ExitedCleanly() ? std::atol(r.Out.c_str()) : -1;
        if (peak <= 0) {
            std::fprintf(
                stderr, "composition peak child (%s): %s\n", mode, bench::Failure(r).c_str());
            return -1;
        }
        peaks.push_back(peak);
    }
    return bench::Median(peaks);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak-child") == 0)
        return peakChild(argv[2]);

    const Timing forward = median(false, 21);
    const Timing reverse = median(true, 21);
    std::printf("composition_10000x4_forward_median_wall\t%.3f\tms\n", forward.wallMs);
    std::printf("composition_10000x4_forward_median_cpu\t%.3f\tms\n", forward.cpuMs);
    std::printf("composition_10000x4_reverse_median_wall\t%.3f\tms\n", reverse.wallMs);
    std::printf("composition_10000x4_reverse_median_cpu\t%.3f\tms\n", reverse.cpuMs);
    std::printf(
        "composition_10000x4_table_bytes\t%lld\tbytes\n", static_cast<long long>(tableBytes()));
    for (int count : { 16000, 32000 })
        std::printf("composition_2x%d_median_cpu\t%.3f\tms\n", count, manyElementsMs(count, 5));
    std::fflush(stdout);

    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const long composed = childPeakKb(self.toStdString(), "compose");
    const long idle = childPeakKb(self.toStdString(), "idle");
    if (composed < 0 || idle < 0) {
        bench::MissingRow("composition_10000x4_peak_memory", "MiB");
        bench::MissingRow("composition_10000x4_peak_memory_above_idle", "MiB");
        return 0;
    }
    bench::Row("composition_10000x4_peak_memory", composed / 1024.0,
        "MiB, peak RSS (VmHWM) of a fresh process composing once", 2);
    bench::Row("composition_10000x4_peak_memory_above_idle", (composed - idle) / 1024.0,
        "MiB, the same minus a process that does not compose", 2);
    return 0;
}
