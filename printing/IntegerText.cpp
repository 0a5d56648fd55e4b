/*
 * Reads a text as a signed 32-bit number in one pass from left to right: blanks, sign, base
 * prefix, then digits up to the end. TryStrToInt does all the parsing and answers a failure with
 * an empty optional; StrToInt calls it and turns that into an EConvertError.
 */
#include "printing/IntegerText.h"

#include "model/Exceptions.h"

#include <limits>

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (base == 16 && u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (base == 16 && u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value;
}

} // namespace

std::optional<qint32> TryStrToInt(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    int base = 10;
    // The prefix is looked for after the sign, so "-$10" gives -16, while "$-10" fails because "-"
    // is not a digit.
    if (i < size && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < size && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < size && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }

    if (i == size)
        return std::nullopt; // no digit at all

    // The magnitude may reach 2^31 for the most negative value; anything
    // beyond that is out of range however many digits follow.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < size; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        // Magnitude is at most 2^31 before each step, so the 64-bit product cannot overflow.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }

    const qint64 value = negative ? -magnitude : magnitude;
    // Catches just +2^31: "2147483648" and "$80000000" fail here, "-2147483648" passes.
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

qint32 StrToInt(QStringView text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}
