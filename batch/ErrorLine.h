#pragma once

#include <QByteArray>
#include <QString>

// A message as one line for standard error, LF-terminated. A control
// character (below U+0020, and U+007F) is written as a layout file writes it
// in a string, #10 or #27, so a line feed in a caption or a file name cannot
// split the line and an escape cannot reach the terminal. Bytes of a file
// name that are not UTF-8 are written back as they were given.
QByteArray ErrorLine(const QString& message);
