#pragma once

#include <QByteArray>
#include <QString>

// File names as the system's bytes. Qt turns a name's bytes into text as
// UTF-8 and replaces any byte that is not UTF-8 for good, so such a file could
// not be named at all. These keep each such byte as a lone surrogate
// U+DC80..U+DCFF, which no UTF-8 text produces, and give it back unchanged:
// EncodeFileName(DecodeFileName(b)) == b for any bytes b. Text that is valid
// UTF-8 reads as QString::fromUtf8 reads it.
QString DecodeFileName(const QByteArray& bytes);
QByteArray EncodeFileName(const QString& name);
