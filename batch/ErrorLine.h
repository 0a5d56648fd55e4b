#pragma once

#include <QByteArray>
#include <QString>

// Text from outside (a scheduler's message, a printer's name, a title) keeps
// no more than this many characters on a line of ours.
constexpr qsizetype kOutsideTextLength = 300;

// Text for one line of standard error. A control character (below U+0020,
// U+007F, and U+0080..U+009F, which a terminal may also obey) is written as a
// layout file writes it in a string, #10 or #27, so a line feed cannot split
// the line and an escape cannot reach the terminal. With a length, the text
// keeps that many characters at most and the rest is cut off with "…".
QString OneLineText(const QString& text, qsizetype length = -1);

// A message as one line for standard error, LF-terminated, its control
// characters written as OneLineText writes them. Bytes of a file name that
// are not UTF-8 are written back as they were given.
QByteArray ErrorLine(const QString& message);
