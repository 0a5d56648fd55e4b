#include "printing/CountUp.h"

#include "editor/Exceptions.h"
#include "printing/IntegerText.h"

#include <limits>

QString CountUp(const QString& value)
{
    const qint32 number = StrToInt(value);
    if (number == std::numeric_limits<qint32>::max()) {
        throw EConvertError(
            QStringLiteral("'%1' cannot be counted up: the next number does not fit in 32 bits").arg(value));
    }
    const qint32 next = number + 1;

    // Digits written backwards into a small buffer, then copied once into
    // a text already as long as the result will be.
    char16_t digits[11];
    int count = 0;
    qint64 rest = next < 0 ? -qint64(next) : qint64(next);
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const qsizetype numberLength = count + (next < 0 ? 1 : 0);
    const qsizetype length = qMax<qsizetype>(value.size(), numberLength);

    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    qsizetype pos = 0;
    for (; pos < length - numberLength; ++pos)
        out[pos] = u'0';
    if (next < 0)
        out[pos++] = u'-';
    while (count > 0)
        out[pos++] = digits[--count];
    return result;
}
