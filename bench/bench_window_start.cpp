// From starting the program to the first paint of its window. The benchmark
// starts itself again with --child; the child starts up as app/main.cpp does
// and prints the moment the main window's first paint event arrives. Both
// read CLOCK_MONOTONIC, which the processes share. A private scheduler with a
// default printer makes the start-up the normal one, with no error box.
#include "window/TApplication.h"
#include "window/main_form/TMainForm.h"
#include "bench/ChildRun.h"
#include "tests/support/PrivateCups.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLaunches = 5;

class FirstPaint : public QObject
{
public:
    bool Seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!Seen && event->type() == QEvent::Paint && watched == MainForm) {
            Seen = true;
            const timespec now = bench::MonotonicNow();
            std::printf("%.6f\n", bench::MonotonicMs(now));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

int child(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    // A start-up that would show the error box is not a normal one: say so
    // instead of waiting for a click that never comes.
    bool errorBox = false;
    TApplication::ExceptionHook = [&errorBox](const QString& message) {
        errorBox = true;
        std::fprintf(stderr, "error box at start-up: %s\n", qPrintable(message));
    };
    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);
    // No window that never paints may keep the benchmark waiting.
    QTimer::singleShot(20000, qApp, &QCoreApplication::quit);

    TApplication::SetTitle(QStringLiteral("Zifferon"));
    TApplication::CreateForms();
    MainForm->show();
    TApplication::exec();
    TApplication::FreeForms();
    if (!firstPaint.Seen)
        std::fprintf(stderr, "the main window was never painted\n");
    return errorBox ? 3 : firstPaint.Seen ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);

    const char* const row = "window_start_to_first_paint";
    QCoreApplication app(argc, argv);
    // Sets CUPS_SERVER for us and so for every child.
    PrivateCups cups({ QStringLiteral("Zifferon_Bench") }, QStringLiteral("Zifferon_Bench"));
    if (!cups.Start()) {
        std::fprintf(stderr, "%s: private scheduler: %s\n", row, qPrintable(cups.ErrorString()));
        bench::MissingRow(row, "ms");
        return 0;
    }
    const std::string self
        = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toStdString();

    std::vector<double> times;
    for (int i = -1; i < kLaunches; ++i) { // the first launch fills the caches and is not counted
        const bench::ChildResult r
            = bench::RunChild({ self, "--child" }, { "QT_QPA_PLATFORM=offscreen" }, 60000);
        if (!r.ExitedCleanly() || r.Out.empty()) {
            std::fprintf(stderr, "%s: %s\n", row, bench::Failure(r).c_str());
            bench::MissingRow(row, "ms");
            return 0;
        }
        if (i >= 0)
            times.push_back(std::atof(r.Out.c_str()) - bench::MonotonicMs(r.SpawnedAt));
    }
    bench::Row(row, bench::Median(times),
        "ms, median of 5 launches, spawn to MainForm's first paint event", 1);
    return 0;
}
