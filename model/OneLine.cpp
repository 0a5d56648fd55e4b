#include "model/OneLine.h"

QString OneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            line += QLatin1Char('#') + QString::number(c.unicode());
        else
            line += c;
    }
    return line;
}
