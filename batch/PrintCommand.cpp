#include "batch/PrintCommand.h"

#include "batch/BatchTool.h"
#include "batch/ErrorLine.h"
#include "batch/InterruptWatch.h"
#include "batch/ProgressOutput.h"
#include "batch/ShiftCommand.h"
#include "model/Exceptions.h"
#include "model/OneLine.h"
#include "report/SymbolValueCheck.h"
#include "report/TPrintEngine.h"
#include "report/TQuickRep.h"
#include "scheduler/JobFollower.h"
#include "scheduler/JobReport.h"
#include "scheduler/PrinterList.h"

#include <QEventLoop>
#include <QPointer>
#include <map>
#include <memory>
#include <utility>

namespace {

// A record as a line shows it: what came from outside (the title from the
// layout, the printer's name, the scheduler's and the queue's messages) one
// line of plain text and cut to a sane length.
JobRecord Shown(const JobRecord& record)
{
    JobRecord shown = record;
    shown.Title = OneLine(record.Title, kOutsideTextLength);
    shown.Printer = OneLine(record.Printer, kOutsideTextLength);
    shown.Reason = OneLine(record.Reason, kOutsideTextLength);
    shown.PrinterReason = OneLine(record.PrinterReason, kOutsideTextLength);
    return shown;
}

// One line per change of a followed job.
QByteArray ChangeLine(const JobRecord& record)
{
    const JobRecord shown = Shown(record);
    // One pass: a title holding "%2" stays as it is.
    return ErrorLine(
        QStringLiteral("%1 (задание %2, %3): %4")
            .arg(shown.Title, QString::number(shown.JobId), shown.Printer, shown.StateText()));
}

} // namespace

PrintCommand::PrintCommand(int firstWaitMs, int checkMs, int followMs)
    : m_firstWaitMs(firstWaitMs)
    , m_checkMs(checkMs)
    , m_followMs(followMs)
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
    CheckSymbolValues(run.report);
    PrintReport& report = run.report;
    TClientDataSet& table = run.table;
    report.PrinterSettings.PrinterListIndex = printerIndex;

    TQuickRep rep(report);
    // One shift for the whole run: --shift, or the printer's own read once,
    // so that a malformed option is told of once.
    if (options.shift) {
        rep.SetShift(options.shift);
    } else {
        const PrinterList printers = PrinterList::Read();
        const QString name = printerIndex >= 0 ? printers.Names.value(printerIndex) : printers.Default;
        if (!name.isEmpty())
            rep.SetShift(ShiftCommand::ReadWarning(name, io.err));
    }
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

    // Every job the spooler took, as it was handed over.
    std::vector<JobRecord> records;
    QPointer<TPrintEngine> engine = owned.release(); // frees itself once it has ended
    QObject::connect(engine, &TPrintEngine::JobHandedOver, &loop,
        [&](int first, int last, const QString& title, int jobId, const QString& printer,
            double shiftRightMm, double shiftDownMm) {
            JobRecord record;
            record.Run = 1;
            record.Title = title;
            record.Printer = printer;
            record.JobId = jobId;
            record.FirstSheet = first;
            record.LastSheet = last;
            record.Copies = report.PrinterSettings.Copies;
            record.Shift = { shiftRightMm, shiftDownMm };
            record.Elements = JobRecord::ElementsOf(table, first, last);
            record.HandedOver = QDateTime::currentDateTime();
            records.push_back(std::move(record));
        });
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

    bool notPrinted = false;
    if (options.follow && !interrupted && !records.empty()) {
        JobFollower follower(m_followMs);
        for (JobRecord& record : records)
            follower.Add(std::move(record));
        // A line only when what it says changed, whatever else the poll saw.
        std::map<int, QByteArray> said;
        QObject::connect(&follower, &JobFollower::Polled, &loop, [&](const QList<int>& changed) {
            for (int index : changed) {
                const QByteArray line = ChangeLine(follower.Records()[std::size_t(index)]);
                if (std::exchange(said[index], line) != line)
                    io.err.write(line);
            }
        });
        QObject::connect(&follower, &JobFollower::SilenceChanged, &loop, [&](const QString& text) {
            if (!text.isEmpty())
                io.err.write(ErrorLine(
                    QStringLiteral("%1; asking again").arg(OneLine(text, kOutsideTextLength))));
        });
        QObject::connect(&follower, &JobFollower::Finished, &loop, &QEventLoop::quit);
        // Ctrl-C quits the loop and leaves the jobs to print.
        if (!follower.AllEnded())
            loop.exec();
        records = follower.Records();
        for (const JobRecord& record : records)
            notPrinted = notPrinted || record.NotPrinted();
    }

    if (!options.report.isEmpty())
        JobReport::Write(options.report, records);
    if (!error.isEmpty())
        throw EPrinterError(error);
    if (interrupted)
        return BatchTool::Interrupted;
    if (notPrinted) {
        std::vector<JobRecord> shown;
        for (const JobRecord& record : records) {
            if (record.NotPrinted())
                shown.push_back(Shown(record));
        }
        // Each job with its reason, then the last line, the one a script
        // keeps, naming them all.
        if (shown.size() > 1) {
            for (const JobRecord& record : shown)
                io.err.write(ErrorLine(record.NotPrintedLine()));
        }
        io.err.write(ErrorLine(JobRecord::NotPrintedLine(shown)));
        return BatchTool::Failed;
    }
    return BatchTool::Done;
}
