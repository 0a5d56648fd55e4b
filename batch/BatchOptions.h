#pragma once

#include "scheduler/PrinterShift.h"

#include <QString>
#include <QStringList>
#include <optional>

// The parsed command line of zifferon-batch. Parse() reports a usage error
// with a one-line reason; the caller prints it with the usage and exits 2.
struct BatchOptions
{
    enum class Command { Help, Version, Check, Format, Compose, Print, Export, Advance, Stack, Shift };

    Command command = Command::Help;
    QString layoutPath;
    int pages = 0;
    int copies = 1;
    QString printer;
    bool reverse = false;
    bool singleJob = false;
    QString output;
    int perTicket = 1;
    // Sheets fromSheet..toSheet of the run only (a reprint); both within
    // 1..pages, filled in when not given.
    int fromSheet = 0;
    int toSheet = 0;
    int waitSeconds = -1; // print's wait after each job; -1: the program's own
    bool follow = false; // print follows its jobs at the scheduler to their end
    QString report; // print writes its jobs there as CSV; empty: no report
    // print: the shift for this run instead of the printer's own; shift: the
    // shift to keep for the printer. None when not given.
    std::optional<PrinterShift> shift;

    struct UsageError
    {
        QString reason;
    };

    // args without the program name; throws UsageError.
    static BatchOptions Parse(const QStringList& args);
    static QString Usage();
};
