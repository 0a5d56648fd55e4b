/*
 * Run maps the parsed options to one BatchCommand object and executes it once, handing it the
 * output devices in a BatchIo. A command reports its normal outcome by its return value, which Run
 * passes on unchanged, and a failure by throwing, which the catch chain turns into a message and
 * Failed. The print waits are read when the print command is built, so the setters have to be
 * called before Run.
 */
#include "batch/BatchTool.h"

#include "model/Exceptions.h"
#include "batch/AdvanceCommand.h"
#include "batch/BatchOptions.h"
#include "batch/CheckCommand.h"
#include "batch/ComposeCommand.h"
#include "batch/ErrorLine.h"
#include "batch/ExportCommand.h"
#include "batch/FormatCommand.h"
#include "batch/PrintCommand.h"
#include "batch/ShiftCommand.h"
#include "batch/StackCommand.h"

#include <memory>
#include <new>

BatchTool::BatchTool(QIODevice& out, QIODevice& err, bool errIsTerminal)
    : m_out(out)
    , m_err(err)
    , m_errIsTerminal(errIsTerminal)
{
}

void BatchTool::SetPrintWaits(int firstWaitMs, int checkMs)
{
    m_firstWaitMs = firstWaitMs;
    m_checkMs = checkMs;
}

int BatchTool::Run(const QStringList& args)
{
    BatchOptions options;
    try {
        options = BatchOptions::Parse(args);
    } catch (const BatchOptions::UsageError& e) {
        // Only the reason goes through ErrorLine, since the usage text has to keep its own line
        // breaks.
        m_err.write(ErrorLine(QStringLiteral("zifferon-batch: ") + e.reason)
            + BatchOptions::Usage().toUtf8());
        return UsageError;
    }

    // Help and Version return from inside the switch; each other enumerator sets this pointer, so
    // it is not null when Execute is called.
    std::unique_ptr<BatchCommand> command;
    switch (options.command) {
    case BatchOptions::Command::Help:
        m_out.write(BatchOptions::Usage().toUtf8());
        return Done;
    case BatchOptions::Command::Version:
        m_out.write("zifferon-batch " ZIFFERON_VERSION "\n");
        return Done;
    case BatchOptions::Command::Check:
        command = std::make_unique<CheckCommand>();
        break;
    case BatchOptions::Command::Format:
        command = std::make_unique<FormatCommand>();
        break;
    case BatchOptions::Command::Compose:
        command = std::make_unique<ComposeCommand>();
        break;
    case BatchOptions::Command::Print:
        command = std::make_unique<PrintCommand>(m_firstWaitMs, m_checkMs, m_followMs);
        break;
    case BatchOptions::Command::Export:
        command = std::make_unique<ExportCommand>();
        break;
    case BatchOptions::Command::Advance:
        command = std::make_unique<AdvanceCommand>();
        break;
    case BatchOptions::Command::Stack:
        command = std::make_unique<StackCommand>();
        break;
    case BatchOptions::Command::Shift:
        command = std::make_unique<ShiftCommand>();
        break;
    }

    const BatchIo io { m_out, m_err, m_errIsTerminal };
    QString failure;
    try {
        return command->Execute(options, io);
    } catch (const EBarcodeValue& e) {
        // Both strings go into one arg call, so a value that itself contains %2 is not substituted
        // again.
        failure
            = QStringLiteral("Value '%1' cannot be written as %2.").arg(e.value(), e.symbology());
    } catch (const ESaveError& e) {
        // The reason follows on the same line, as export gives it.
        failure = ErrorBoxText(
            e.reason().isEmpty() ? e.message() : e.message() + QStringLiteral(". ") + e.reason());
    } catch (const Exception& e) {
        failure = ErrorBoxText(e.message());
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise report the
        // library's what() text instead of this message.
        failure = ErrorBoxText(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        failure = ErrorBoxText(QString::fromLocal8Bit(e.what()));
    }
    m_err.write(ErrorLine(failure));
    return Failed;
}
