#pragma once

#include <QPageLayout>
#include <QString>
#include <atomic>

// Whether a queue takes the paper a run is drawn for. A queue whose driver
// lacks the size does not refuse the job: the scheduler prints it on the
// queue's default paper, centred, and every number lands off its box. So the
// queue is asked before the first job.
class QueuePaper
{
public:
    // Empty when printer takes the sheet, or cannot tell (no list of sizes);
    // else "Printer P cannot print on W × H mm paper" (or "on A3 paper").
    // EPrinterError when the scheduler does not answer in time; cancel (may
    // be null) abandons the question.
    static QString Refusal(
        const QString& printer, const QPageLayout& sheet, const std::atomic<bool>* cancel = nullptr);

    // The paper as the message names it: "A4", "A3" or "150 × 200 mm".
    static QString PaperText(const QPageLayout& sheet);
};
