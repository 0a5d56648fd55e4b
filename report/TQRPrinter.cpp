#include "report/TQRPrinter.h"

#include "model/Exceptions.h"
#include "scheduler/PrinterList.h"

#include <utility>

TQRPrinter::TQRPrinter(int listIndex, const std::atomic<bool>* cancel)
{
    PrinterList list = PrinterList::Read(cancel);
    m_names = std::move(list.Names);
    if (listIndex == -1) {
        const QString& name = list.Default;
        m_active = name.isEmpty() ? -1 : static_cast<int>(m_names.indexOf(name));
        if (m_active < 0)
            throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
    } else {
        if (listIndex < 0 || listIndex >= m_names.size())
            throw EPrinterError(QStringLiteral("Printer index out of range"));
        m_active = listIndex;
    }
}

QString TQRPrinter::LastError() const
{
    // The error is written before the status turns Finished (release), so a
    // reader that saw Finished (acquire) sees the error too.
    return PrintStatus() == StatusFinished ? m_error : QString();
}

void TQRPrinter::Finish(int jobId, const QString& error)
{
    m_jobId = jobId;
    m_error = error;
    m_status.store(StatusFinished, std::memory_order_release);
}
