#include "printing/CountUp.h"

#include "model/Exceptions.h"
#include "printing/IntegerText.h"

#include <limits>

namespace {
constexpr qsizetype MaxNumberLength = 11; // "-2147483648"
}

qsizetype CountUpInto(QStringView value, char16_t* out)
{
    // Nearly every value of a run is plain digits: count those up in place,
    // as on an odometer. Nine digits stay clear of the 32-bit limit; anything
    // else is read as a number and written again.
    const qsizetype size = value.size();
    if (size > 0 && size <= 9) {
        const char16_t* digits = value.utf16();
        bool plain = true;
        for (qsizetype i = 0; i < size; ++i) {
            out[i] = digits[i];
            plain = plain && digits[i] >= u'0' && digits[i] <= u'9';
        }
        if (plain) {
            qsizetype pos = size - 1;
            while (pos >= 0 && out[pos] == u'9')
                out[pos--] = u'0';
            if (pos >= 0) {
                ++out[pos];
                return size;
            }
            out[size] = u'0'; // all nines: one digit more
            out[0] = u'1';
            return size + 1;
        }
    }

    const qint32 number = StrToInt(value);
    if (number == std::numeric_limits<qint32>::max()) {
        throw EConvertError(
            QStringLiteral("'%1' cannot be counted up: the next number does not fit in 32 bits")
                .arg(value));
    }
    const qint32 next = number + 1;

    char16_t digits[MaxNumberLength];
    int count = 0;
    qint64 rest = next < 0 ? -qint64(next) : qint64(next);
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const qsizetype numberLength = count + (next < 0 ? 1 : 0);
    const qsizetype length = qMax<qsizetype>(value.size(), numberLength);

    qsizetype pos = 0;
    for (; pos < length - numberLength; ++pos)
        out[pos] = u'0';
    if (next < 0)
        out[pos++] = u'-';
    while (count > 0)
        out[pos++] = digits[--count];
    return length;
}

QString CountUp(QStringView value)
{
    QString result(qMax(value.size(), MaxNumberLength), Qt::Uninitialized);
    result.truncate(CountUpInto(value, reinterpret_cast<char16_t*>(result.data())));
    return result;
}
