#pragma once

#include <QByteArray>
#include <optional>

typedef struct _http_s http_t;

// What the list of installed printers and its default are made of, read
// cheaply: the scheduler's queues with their types (the type carries the
// scheduler's default) from one short request, and the option files and
// variables in which a user names instances and a default of their own.
// Two equal stamps mean an equal list, so a list read in full once serves
// until the stamp changes.
struct PrinterListStamp
{
    // Nothing when the scheduler gave no usable answer.
    static std::optional<QByteArray> Read(http_t* http);
};
