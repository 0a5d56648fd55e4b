#pragma once

#include <QString>
#include <QStringView>

// The value a cell takes on the next page: its number plus one in decimal,
// with "0"s put in front while it is shorter than the previous text, so that
// "000009" is followed by "000010" and "9" by "10".
// EConvertError when the text is not a whole number (see StrToInt) or when
// its number is the largest 32-bit one, which has no successor.
QString CountUp(QStringView value);

// The same written into out, which must hold max(value.size(), 11) units;
// returns the length written. For filling long tables without allocating.
qsizetype CountUpInto(QStringView value, char16_t* out);
