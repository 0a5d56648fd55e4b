#include "batch/ErrorLine.h"

#include "layout_files/NativeFileName.h"

QByteArray ErrorLine(const QString& message)
{
    QString line;
    line.reserve(message.size() + 1);
    for (const QChar c : message) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            line += QLatin1Char('#') + QString::number(c.unicode());
        else
            line += c;
    }
    return EncodeFileName(line) + '\n';
}
