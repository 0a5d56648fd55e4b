#include "batch/PrintCommand.h"

#include "model/Exceptions.h"
#include "report/PrinterList.h"
#include "report/TPrintEngine.h"
#include "report/TQuickRep.h"
#include "batch/BatchTool.h"
#include "batch/InterruptWatch.h"
#include "batch/ProgressOutput.h"

#include <QEventLoop>
#include <QPointer>
#include <memory>

PrintCommand::PrintCommand(int firstWaitMs, int checkMs)
    : m_firstWaitMs(firstWaitMs)
    , m_checkMs(checkMs)
{
}

int PrintCommand::PrinterListIndex(const QString& name)
{
    if (name.isEmpty())
        return -1;
    // The list a printer binds to (TQRPrinter), in the spooler's order.
    const int index = static_cast<int>(PrinterList::Read().Names.indexOf(name));
    if (index < 0)
        throw EPrinterError(QStringLiteral("Printer %1 not found").arg(name));
    return index;
}

int PrintCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    const PageLayout layout = LoadLayout(options.layoutPath);
    const int printerIndex = PrinterListIndex(options.printer);

    ComposedRun run(layout, options, printerIndex, options.copies);
    PrintReport& report = run.report;
    TClientDataSet& table = run.table;
    report.PrinterSettings.PrinterListIndex = printerIndex;

    TQuickRep rep(report);
    // --wait 0 sends each job as soon as the one before is in the spool, so a
    // print room's class of printers is fed without pauses.
    const int firstWaitMs = options.waitSeconds >= 0 ? options.waitSeconds * 1000 : m_firstWaitMs;
    auto owned = std::make_unique<TPrintEngine>(rep, firstWaitMs, m_checkMs);
    // The whole run keeps Start's plan, which a layout without elements
    // makes one job of one sheet.
    if (options.fromSheet > 1 || options.toSheet < options.pages) {
        owned->FirstSheet = options.fromSheet;
        owned->LastSheet = options.toSheet;
    }
    // With no element the table is closed and this fails as the window's
    // single-job Start does, before any job.
    if (options.singleJob)
        owned->BatchSize = table.RecordCount();

    ProgressOutput progress(io.err, io.errIsTerminal, QStringLiteral("Печать"));
    QEventLoop loop;
    QString error;
    bool interrupted = false;
    InterruptWatch interrupt;

    QPointer<TPrintEngine> engine = owned.release(); // frees itself once it has ended
    QObject::connect(engine, &TPrintEngine::ShowPrintProgress, &loop,
        [&](const QString& text) { progress.Show(engine->Progress, text); });
    QObject::connect(
        engine, &TPrintEngine::Terminated, &loop, [&](const QString& message) { error = message; });
    // Its deletion comes after Terminated; the report must outlive it.
    QObject::connect(engine, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(&interrupt, &InterruptWatch::Interrupted, &loop, [&] {
        // At once, whatever the scheduler does: a job not yet accepted counts
        // as not sent.
        interrupted = true;
        if (engine) {
            engine->disconnect(&loop);
            engine->Abandon();
            delete engine.data();
        }
        rep.AbandonRendering();
        loop.quit();
    });
    engine->start();
    if (engine)
        loop.exec();
    progress.Finish();

    // The job handed over before Stop prints to its end.
    rep.WaitForRendering();

    if (!error.isEmpty())
        throw EPrinterError(error);
    return interrupted ? BatchTool::Interrupted : BatchTool::Done;
}
