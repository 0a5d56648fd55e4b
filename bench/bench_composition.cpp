// Composing a long run: 10000 pages of 4 elements, forward and reversed.
#include "printing/PrintComposition.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

std::vector<LayoutElement> fourElements()
{
    const char* captions[] = {"000000", "9", "0099", "$FF"};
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
    timespec t{};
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
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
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

qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

int main()
{
    const qint64 before = peakResidentKb();
    const Timing forward = median(false, 21);
    const Timing reverse = median(true, 21);
    std::printf("composition_10000x4_forward_median_wall\t%.3f\tms\n", forward.wallMs);
    std::printf("composition_10000x4_forward_median_cpu\t%.3f\tms\n", forward.cpuMs);
    std::printf("composition_10000x4_reverse_median_wall\t%.3f\tms\n", reverse.wallMs);
    std::printf("composition_10000x4_reverse_median_cpu\t%.3f\tms\n", reverse.cpuMs);
    std::printf("composition_10000x4_table_bytes\t%lld\tbytes\n", static_cast<long long>(tableBytes()));
    const qint64 after = peakResidentKb();
    std::printf("composition_peak_rss\t%lld\tkB\n", static_cast<long long>(after));
    std::printf("composition_peak_rss_growth\t%lld\tkB\n", static_cast<long long>(after - before));
    return 0;
}
