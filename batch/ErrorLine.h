#pragma once

#include <QByteArray>
#include <QString>

// Text from outside (a scheduler's message, a printer's name, a title) keeps
// no more than this many characters on a line of ours.
constexpr qsizetype kOutsideTextLength = 300;

// A message as one line for standard error, LF-terminated, its control
// characters written as OneLine writes them. Bytes of a file name that
// are not UTF-8 are written back as they were given.
QByteArray ErrorLine(const QString& message);
