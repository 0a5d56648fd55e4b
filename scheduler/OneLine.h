#pragma once

#include <QString>

// Text from outside (a scheduler's message, a title) as one plain line: a
// control character (below U+0020, and U+007F) is written as a layout file
// writes it in a string, #10 or #27, so a line feed cannot split a row or a
// line and an escape cannot reach a terminal or a spreadsheet.
QString OneLine(const QString& text);
