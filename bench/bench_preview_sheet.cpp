// The preview window's drawing: one sheet of a 10000-page run of 4 elements
// at fit-to-window size, the first, the middle and the last sheet, median of
// 25 draws each; and the composition the window holds.
#include "window/dialogs/TSheetCanvas.h"
#include "report/PreviewRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 10000;
constexpr int kDraws = 25;

PageLayout fourElements()
{
    const char* captions[] = { "000000", "9", "0099", "000001" };
    PageLayout layout;
    for (int i = 0; i < 4; ++i) {
        LayoutElement e;
        e.Tag = i + 1;
        e.Caption = QString::fromLatin1(captions[i]);
        e.Left = 60 + 150 * i;
        e.Top = 80 + 200 * i;
        e.Font.Name = QStringLiteral("Liberation Sans");
        e.Font.SetSize(14 + 4 * i);
        layout.Elements.push_back(e);
    }
    return layout;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const PreviewRun run(fourElements(), -1, kPages, 1, false, false, 10);
    const double composeMs = timer.nsecsElapsed() / 1e6;

    // The window's sheet area at its opening size.
    TSheetCanvas canvas;
    canvas.resize(620, 700);
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    const struct
    {
        const char* name;
        int sheet;
    } sheets[] = { { "first", 1 }, { "middle", kPages / 2 }, { "last", kPages } };
    std::printf("preview_compose_10000x4\t%.3f\tms\n", composeMs);
    for (const auto& s : sheets) {
        std::vector<double> draws;
        for (int i = 0; i < kDraws; ++i) {
            timer.restart();
            canvas.SetRun(&run, s.sheet);
            QPainter painter(&frame);
            canvas.render(&painter);
            painter.end();
            draws.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("preview_draw_sheet_%s_of_10000_median\t%.3f\tms\n", s.name, median(draws));
    }
    return 0;
}
