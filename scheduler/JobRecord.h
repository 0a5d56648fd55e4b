#pragma once

#include "scheduler/PrinterShift.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TClientDataSet;

// One job a run, a reprint or a trial sheet handed to the scheduler, and what
// the scheduler last said of it. Only completed, cancelled and aborted end a
// job; only completed counts as printed.
struct JobRecord
{
    // The scheduler's job states (IPP job-state), Unknown before the first answer.
    enum class State {
        Unknown = 0,
        Pending = 3,
        Held = 4,
        Processing = 5,
        Stopped = 6,
        Cancelled = 7,
        Aborted = 8,
        Completed = 9
    };

    // The numbers one element carries on the job's first and last sheet.
    struct Element
    {
        QString Tag;
        QString First;
        QString Last;
    };

    int Run = 0; // which run of the program's life handed it over, from 1
    QString Title;
    QString Printer;
    int JobId = 0;
    int FirstSheet = 0; // the run's own sheet numbers, inclusive
    int LastSheet = 0;
    int Copies = 1;
    bool Trial = false; // a trial sheet: checks the alignment, numbers nothing
    // A job of "Допечатать ненапечатанное": the run whose sheets it prints
    // again, the first run of a reprint of a reprint too; 0 for a run's own.
    int ReprintOf = 0;
    PrinterShift Shift; // what every element was moved by for the printer
    std::vector<Element> Elements;
    QDateTime HandedOver;
    QDateTime Ended; // null while the job has not ended
    // Ended is when a poll saw the end: the scheduler gave no time of its own.
    bool EndedAtPoll = false;

    State JobState = State::Unknown;
    QString Reason; // the scheduler's readable reason, job-printer-state-message
    bool PrinterStopped = false; // the queue itself stopped under the job
    QString PrinterReason; // why, when the queue says
    int SheetsCompleted = 0; // job-media-sheets-completed, 0 when not reported

    bool HasEnded() const;
    // Cancelled or aborted: none of its sheets counts as printed.
    bool NotPrinted() const;
    int SheetCount() const { return LastSheet - FirstSheet + 1; }

    // The state in the window's words: "в очереди", "удержано", "печатается",
    // "принтер остановлен: <причина>", "напечатано", "отменено",
    // "прервано: <причина>"; a printer's count of sheets follows an unfinished
    // end, "принтер сообщил 3 из 10 листов". A reason is one line (OneLine);
    // a printing job's is what the printer says now ("печатается: <причина>").
    QString StateText() const;
    // The printer, and the shift its sheets were drawn with when there was
    // one: "PS (сдвиг вправо 1.5 мм, вверх 0.5 мм)".
    QString PrinterText() const;
    // "437–446"
    QString SheetRange() const;
    // "Не напечатаны листы 437–446 (задание «…» на принтере PS прервано: …)"
    QString NotPrintedText() const;
    // For the command line: "Sheets 437–446 were not printed: job 123 aborted (…)"
    QString NotPrintedLine() const;
    // The last line of a followed run: every range not printed and how each
    // of those jobs ended, "Sheets 11–20, 31–40 were not printed: job 10
    // cancelled, job 12 aborted"; one job's line as NotPrintedLine() says it.
    // Empty when nothing went unprinted.
    static QString NotPrintedLine(const std::vector<JobRecord>& records);

    // The numbers every column of the page table carries on sheets first and
    // last (1-based rows), the columns being the elements' tags.
    static std::vector<Element> ElementsOf(const TClientDataSet& table, int first, int last);
};
