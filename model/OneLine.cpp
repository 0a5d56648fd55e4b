/*
 * Copies text piece by piece, spelling control characters as codes, until it ends or the next
 * piece would pass the limit.
 */
#include "model/OneLine.h"

#include <algorithm>

QString OneLine(const QString& text, qsizetype length)
{
    QString line;
    line.reserve((length >= 0 ? std::min(text.size(), length) : text.size()) + 1);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        qsizetype taken = 1;
        QString piece;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            piece = QLatin1Char('#') + QString::number(c);
        } else {
            // A surrogate pair is one character and is never cut in two.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                taken = 2;
            piece = text.mid(i, taken);
        }
        // A piece goes in whole or not at all, and the "…" comes on top of length: "ab" plus a
        // line feed at length 3 gives "ab…".
        if (length >= 0 && line.size() + piece.size() > length)
            return line + QStringLiteral("…");
        line += piece;
        i += taken;
    }
    return line;
}
