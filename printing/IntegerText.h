#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Whole numbers as the program reads them from texts: optional leading
// blanks, an optional "+" or "-", then decimal digits, or hexadecimal digits
// behind "$", "x" or "0x" (either case). Nothing may follow, and the value
// must fit in 32 signed bits.

// The value, or nothing when the text is not such a number.
std::optional<qint32> TryStrToInt(QStringView text);

// The value; EConvertError "'<text>' is not a valid integer value" otherwise.
qint32 StrToInt(QStringView text);
