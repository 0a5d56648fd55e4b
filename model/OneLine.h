#pragma once

#include <QString>

// A text from outside the program (a file name, a queue name, what a printer
// or the scheduler says, a value from a layout) as one line: each control
// character (below U+0020, and U+007F) is written as a layout file writes it
// in a string, #10 or #27, so a line feed cannot split the line and an escape
// cannot reach a terminal.
QString OneLine(const QString& text);
