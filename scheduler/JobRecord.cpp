/*
 * Answers whether a print job is over and whether it failed, and words its state: Russian phrases
 * for the state and the failure notice, English lines for the failure record. The texts are built
 * from the fields as they stand at the call, so they change as new scheduler answers are written
 * into the record. ElementsOf stands apart and picks the table values at both ends of a sheet
 * range.
 */
#include "scheduler/JobRecord.h"

#include "model/OneLine.h"
#include "printing/TClientDataSet.h"

// Stopped and Held do not count as ended: such a job can still go on, and JobFollower keeps asking
// about it.
bool JobRecord::HasEnded() const
{
    return JobState == State::Completed || JobState == State::Cancelled
        || JobState == State::Aborted;
}

// Must stay a subset of HasEnded(), since JobFollower tests this only for records that have ended.
bool JobRecord::NotPrinted() const
{
    return JobState == State::Cancelled || JobState == State::Aborted;
}

namespace {
QString WithReason(const QString& words, const QString& reason)
{
    return reason.isEmpty() ? words : words + QStringLiteral(": ") + OneLine(reason);
}
} // namespace

QString JobRecord::StateText() const
{
    QString text;
    // State may come from a number cast in JobQuery; one that matches no case leaves the text
    // empty.
    switch (JobState) {
    case State::Unknown:
        text = QStringLiteral("передано");
        break;
    case State::Pending:
        text = PrinterStopped ? WithReason(QStringLiteral("принтер остановлен"), PrinterReason)
                              : QStringLiteral("в очереди");
        break;
    case State::Held:
        text = WithReason(QStringLiteral("удержано"), Reason);
        break;
    case State::Processing:
        // A printer gone away keeps the job processing; only its message says so.
        text = WithReason(QStringLiteral("печатается"), Reason);
        break;
    case State::Stopped:
        // The job's own reason goes first; the queue's is used only when the job gives none.
        text = WithReason(
            QStringLiteral("принтер остановлен"), Reason.isEmpty() ? PrinterReason : Reason);
        break;
    case State::Cancelled:
        text = QStringLiteral("отменено");
        break;
    case State::Aborted:
        text = WithReason(QStringLiteral("прервано"), Reason);
        break;
    case State::Completed:
        text = QStringLiteral("напечатано");
        break;
    }
    // What the printer says it got through, beside a job that did not end well;
    // the whole job still counts as not printed.
    if (NotPrinted() && SheetsCompleted > 0)
        text += QStringLiteral("; принтер сообщил %1 из %2 листов")
                    .arg(SheetsCompleted)
                    .arg(SheetCount() * Copies);
    return text;
}

QString JobRecord::PrinterText() const
{
    if (Shift.IsZero())
        return Printer;
    return QStringLiteral("%1 (%2)").arg(Printer, Shift.Text());
}

QString JobRecord::SheetRange() const
{
    return QStringLiteral("%1–%2").arg(FirstSheet).arg(LastSheet);
}

QString JobRecord::NotPrintedText() const
{
    // One arg call with all the strings replaces the markers in a single pass, so a title
    // containing "%3" is printed as it is.
    return QStringLiteral("Не напечатаны листы %1 (задание «%2» на принтере %3 %4)")
        .arg(SheetRange(), Title, Printer, StateText());
}

namespace {
// Any state but Aborted reads as cancelled, so callers must pass only jobs for which NotPrinted()
// holds.
QString EndWord(JobRecord::State state)
{
    return state == JobRecord::State::Aborted ? QStringLiteral("aborted")
                                              : QStringLiteral("cancelled");
}
} // namespace

QString JobRecord::NotPrintedLine() const
{
    QString outcome = EndWord(JobState);
    if (!Reason.isEmpty())
        outcome += QStringLiteral(" (%1)").arg(Reason);
    if (SheetsCompleted > 0)
        outcome += QStringLiteral("; the printer reported %1 of %2 sheets")
                       .arg(SheetsCompleted)
                       .arg(SheetCount() * Copies);
    return QStringLiteral("Sheets %1 were not printed: job %2 %3")
        .arg(SheetRange())
        .arg(JobId)
        .arg(outcome);
}

// Empty when no job failed; a single failure gets its full line with the reason. Job 12 cancelled
// on sheets 1–3 and job 14 aborted on 7–9 give "Sheets 1–3, 7–9 were not printed: job 12
// cancelled, job 14 aborted".
QString JobRecord::NotPrintedLine(const std::vector<JobRecord>& records)
{
    std::vector<const JobRecord*> notPrinted;
    for (const JobRecord& record : records) {
        if (record.NotPrinted())
            notPrinted.push_back(&record);
    }
    if (notPrinted.empty())
        return {};
    if (notPrinted.size() == 1)
        return notPrinted.front()->NotPrintedLine();
    // The reasons stay on each job's own line: this one stays short however
    // many jobs failed alike.
    QStringList ranges;
    QStringList jobs;
    for (const JobRecord* record : notPrinted) {
        ranges << record->SheetRange();
        jobs << QStringLiteral("job %1 %2").arg(record->JobId).arg(EndWord(record->JobState));
    }
    return QStringLiteral("Sheets %1 were not printed: %2")
        .arg(ranges.join(QStringLiteral(", ")), jobs.join(QStringLiteral(", ")));
}

std::vector<JobRecord::Element> JobRecord::ElementsOf(
    const TClientDataSet& table, int first, int last)
{
    std::vector<Element> elements;
    // Sheets count from 1 and rows from 0, so sheets 3 to 5 read rows 2 and 4. A closed table or a
    // range outside it yields an empty list.
    if (!table.Active() || first < 1 || last > table.RecordCount() || first > last)
        return elements;
    const QStringList& tags = table.FieldDefs();
    for (const QString& tag : tags) {
        const int column = table.ColumnIndex(tag);
        if (column < 0)
            continue;
        elements.push_back({ tag, table.Cell(first - 1, column), table.Cell(last - 1, column) });
    }
    return elements;
}
