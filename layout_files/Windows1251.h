#pragma once

#include <QByteArray>
#include <QString>

// 8-bit strings of layout files are in the Cyrillic Windows code page. Our own
// table, so reading does not depend on which codecs the platform carries.
// Byte 98 (unassigned) maps to U+0098 both ways so that every byte survives.
QString DecodeWindows1251(const QByteArray& bytes);

// Characters without a byte in the code page become '?'.
QByteArray EncodeWindows1251(const QString& text);
