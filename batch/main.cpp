#include "layout_files/NativeFileName.h"
#include "report/AllocatorTuning.h"
#include "batch/BatchTool.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <unistd.h>

namespace {

// ZIFFERON_BATCH_WAIT_MS=FIRST[,CHECK] shortens the print worker's waits. It
// exists for the tests, which would otherwise wait ten seconds per job.
void applyTestWaits(BatchTool& tool)
{
    const QByteArray value = qgetenv("ZIFFERON_BATCH_WAIT_MS");
    if (value.isEmpty())
        return;
    const QList<QByteArray> parts = value.split(',');
    bool firstOk = false;
    bool checkOk = true;
    const int first = parts.value(0).toInt(&firstOk);
    const int check = parts.size() > 1 ? parts[1].toInt(&checkOk) : std::min(first, 100);
    if (firstOk && checkOk && first >= 0 && check > 0)
        tool.SetPrintWaits(first, check);
}

// ZIFFERON_BATCH_FOLLOW_MS=PERIOD shortens print --follow's period, for the
// tests as well.
void applyTestFollowPeriod(BatchTool& tool)
{
    bool ok = false;
    const int period = qEnvironmentVariableIntValue("ZIFFERON_BATCH_FOLLOW_MS", &ok);
    if (ok && period > 0)
        tool.SetFollowPeriod(period);
}

// Standard error carries exactly the error box's line or the progress; Qt's own
// notes (a missing XDG_RUNTIME_DIR under offscreen and the like) would break
// that, so only its critical messages get through.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    RaiseAllocatorThresholds();
    // Printing needs fonts and a paint device, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    // The arguments are the tool's own: Qt would take -reverse, --reverse,
    // -platform and the like out of argv, so it sees only the program name.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 1;

    BatchTool tool(out, err, ::isatty(STDERR_FILENO) == 1);
    applyTestWaits(tool);
    applyTestFollowPeriod(tool);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << DecodeFileName(argv[i]); // file names may be any bytes
    return tool.Run(args);
}
