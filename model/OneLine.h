#pragma once

#include <QString>

// A text from outside the program (a file name, a queue name, what a printer
// or the scheduler says, a value from a layout) as one line: each control
// character (below U+0020, U+007F, and U+0080..U+009F, which a terminal may
// also obey) is written as a layout file writes it in a string, #10 or #27,
// so a line feed cannot split the line and an escape cannot reach a terminal.
// With a length, the text keeps that many characters at most and the rest is
// cut off with "…"; a surrogate pair is never cut in two.
QString OneLine(const QString& text, qsizetype length = -1);
