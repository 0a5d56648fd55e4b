/*
 * Cuts layout text into tokens, one at a time, for a caller that steps with next() and then looks
 * at the current token. The scanning methods read bytes through peek(), which calls refill() when
 * the window is used up. next() skips blanks and picks the token's kind from its first character.
 * Number tokens are gathered loosely, and tokenInt() and tokenFloat() check their form when a
 * value is asked for. componentIdent() and readBinary() go on from the position just behind the
 * current token, so a next() in between would make them start in the wrong place.
 */
#include "layout_files/LayoutTokenizer.h"

#include "model/Exceptions.h"
#include "layout_files/Windows1251.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

bool isIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentChar(char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // The 0 that peek() gives at the end of the text lands here too, so hexadecimal loops stop
    // there.
    return -1;
}

bool isBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Zero is not a blank: skipBlanks() has to stop at the 0 that marks the end of the text.
    return u >= 1 && u <= 32;
}

} // namespace

LayoutTokenizer::LayoutTokenizer(const QByteArray& text)
    : m_text(text)
{
    // With m_windowEnd still 0, the first peek() calls refill(), so an overlong first line is
    // reported by next(), not here.
    const qsizetype zero = m_text.indexOf('\0');
    m_end = zero < 0 ? m_text.size() : zero;
}

void LayoutTokenizer::errorAtLine(const QString& text, int line) const
{
    throw EParserError(QStringLiteral("%1 on line %2").arg(text).arg(line));
}

void LayoutTokenizer::error(const QString& text) const
{
    errorAtLine(text, m_token.line);
}

void LayoutTokenizer::refill()
{
    // Only called at a line start (the window ends after a line feed), so
    // the new window begins with the line the scanner is on.
    if (m_end - m_pos <= kWindowSize) {
        m_windowEnd = m_end;
        return;
    }
    // Searches backwards from the last byte the window may hold. A line of 4095 bytes plus its
    // line feed just fits; with one byte more the feed is out of reach, and the result is -1 or
    // lies before m_pos.
    const qsizetype lastFeed = m_text.lastIndexOf('\n', m_pos + kWindowSize - 1);
    if (lastFeed < m_pos)
        errorAtLine(QStringLiteral("Line too long"), m_line);
    m_windowEnd = lastFeed + 1;
}

// Looks at the next byte without consuming it. 0 can only mean the end of the text, since m_end
// stops at the first zero byte.
char LayoutTokenizer::peek()
{
    if (m_pos >= m_windowEnd) {
        if (m_pos >= m_end)
            return 0;
        refill();
    }
    return m_text.at(m_pos);
}

void LayoutTokenizer::skipBlanks()
{
    for (;;) {
        const char c = peek();
        if (!isBlank(c))
            return;
        if (c == '\n')
            ++m_line;
        ++m_pos;
    }
}

bool LayoutTokenizer::isSymbol(const char* keyword) const
{
    return m_token.type == Type::Symbol && qstricmp(m_token.text.constData(), keyword) == 0;
}

void LayoutTokenizer::next()
{
    skipBlanks();
    m_token = Token{};
    // Taken after the blanks, so that errors name the line the token starts on. Tokens never
    // contain a line feed, so skipBlanks() is the one place that has to count lines.
    m_token.line = m_line;
    const qsizetype start = m_pos;
    const char c = peek();
    if (c == 0) {
        m_token.type = Type::End;
        return;
    }
    if (isIdentStart(c)) {
        ++m_pos;
        while (isIdentChar(peek()))
            ++m_pos;
        m_token.type = Type::Symbol;
        m_token.text = m_text.mid(start, m_pos - start);
        return;
    }
    if (c == '\'' || c == '#') {
        readString();
        return;
    }
    // A lone "$" still becomes an Integer token; tokenInt() then rejects it.
    if (c == '$') {
        ++m_pos;
        while (hexValue(peek()) >= 0)
            ++m_pos;
        m_token.type = Type::Integer;
        m_token.text = m_text.mid(start, m_pos - start);
        return;
    }
    if (c == '-' || isDigit(c)) {
        ++m_pos;
        m_token.type = Type::Integer;
        while (isDigit(peek()))
            ++m_pos;
        // Takes any run of these characters without checking their order: "1.5E-7" is one Float
        // token, but so is "1-2", which tokenFloat() refuses. "12" never enters the loop and stays
        // an Integer.
        for (char d = peek(); isDigit(d) || d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-';
             d = peek()) {
            m_token.type = Type::Float;
            ++m_pos;
        }
        m_token.text = m_text.mid(start, m_pos - start);
        const char s = peek();
        if (s == 's' || s == 'S' || s == 'd' || s == 'D' || s == 'c' || s == 'C') {
            m_token.type = Type::Float;
            // Setting bit 0x20 turns an ASCII capital into its small letter. The suffix stays out
            // of the text, so "12C" gives a Float with the text "12" and the suffix 'c'.
            m_token.suffix = static_cast<char>(s | 0x20);
            ++m_pos;
        }
        return;
    }
    ++m_pos;
    m_token.type = Type::Char;
    m_token.ch = c;
}

// Joins quoted parts and "#" codes that touch: 'a'#13'b' is one string of three characters. A
// blank between parts ends the string, because peek() does not skip it.
void LayoutTokenizer::readString()
{
    // Units as read: quoted bytes and "#" codes. Which way they become text
    // depends on whether some code was 128 or more.
    std::vector<char16_t> units;
    bool wide = false;
    for (;;) {
        char c = peek();
        if (c == '\'') {
            ++m_pos;
            for (;;) {
                c = peek();
                if (c == 0 || c == '\r' || c == '\n')
                    error(QStringLiteral("Invalid string constant"));
                ++m_pos;
                if (c == '\'') {
                    // A doubled quote stands for one: the second is stepped over and a single
                    // quote is stored, so 'it''s' gives it's.
                    if (peek() != '\'')
                        break;
                    ++m_pos;
                }
                units.push_back(static_cast<unsigned char>(c));
            }
        } else if (c == '#') {
            ++m_pos;
            // The code modulo 65536, and whether the full number reached 128;
            // any number of digits is fine.
            quint32 code = 0;
            bool big = false;
            while (isDigit(peek())) {
                // The remainder is taken after each digit, so the value stays below 655360 and
                // cannot overflow. #65601 runs through 6, 65, 656 and 6560 to 65601, which leaves
                // 65, the letter A; big was set at 656. A "#" without digits gives the code 0.
                code = code * 10 + static_cast<quint32>(peek() - '0');
                if (code >= 128)
                    big = true;
                code %= 65536;
                ++m_pos;
            }
            wide = wide || big;
            units.push_back(static_cast<char16_t>(code));
        } else {
            break;
        }
    }
    m_token.type = Type::String;
    m_token.wide = wide;
    // One large code changes how the whole string is read: each unit, quoted bytes included, is
    // then taken directly as UTF-16. Otherwise the codes are all below 128 and the quoted units
    // are single bytes, so narrowing them to char loses nothing.
    if (wide) {
        m_token.string = QString(reinterpret_cast<const QChar*>(units.data()),
                                 static_cast<qsizetype>(units.size()));
    } else {
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(units.size()));
        for (char16_t u : units)
            bytes.append(static_cast<char>(u));
        m_token.string = DecodeWindows1251(bytes);
    }
}

qint64 LayoutTokenizer::tokenInt() const
{
    const QByteArray& t = m_token.text;
    auto invalid = [&t]() {
        return EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(t)));
    };
    if (m_token.type != Type::Integer)
        throw invalid();
    if (t.startsWith('$')) {
        if (t.size() < 2)
            throw invalid();
        quint64 v = 0;
        for (qsizetype i = 1; i < t.size(); ++i) {
            // Tested before the shift, which would otherwise push set bits out at the top.
            if (v > (std::numeric_limits<quint64>::max() >> 4))
                throw invalid();
            v = (v << 4) | static_cast<quint64>(hexValue(t.at(i)));
        }
        // Hexadecimal numbers are never read as negative: $FFFFFFFF is 4294967295, and
        // $8000000000000000 is refused.
        if (v > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            throw invalid();
        return static_cast<qint64>(v);
    }
    const bool negative = t.startsWith('-');
    const qsizetype first = negative ? 1 : 0;
    if (t.size() <= first)
        throw invalid();
    // Accumulate as a negative number so that the smallest 64-bit value fits.
    qint64 v = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (qsizetype i = first; i < t.size(); ++i) {
        const int digit = t.at(i) - '0';
        // Both tests run before the step, as signed overflow is undefined. The first keeps v * 10
        // in range; the second is v * 10 - digit < lowest, rearranged so that it cannot overflow
        // itself. After 922337203685477580 a last digit 8 is accepted and a 9 is not.
        if (v < lowest / 10 || v * 10 < lowest + digit)
            throw invalid();
        v = v * 10 - digit;
    }
    if (!negative) {
        // 9223372036854775808 without a minus sign has no positive 64-bit counterpart.
        if (v == lowest)
            throw invalid();
        v = -v;
    }
    return v;
}

// Does not look at the token's type, so an Integer token such as "12" converts as well. The form
// is checked by hand because strtod_l would also accept a valid beginning followed by other
// characters.
double LayoutTokenizer::tokenFloat() const
{
    const QByteArray& t = m_token.text;
    auto invalid = [&t]() {
        return EConvertError(QStringLiteral("'%1' is not a valid floating point value")
                                 .arg(QString::fromLatin1(t)));
    };
    // Strict form: [-] digits [. digits] [(e|E) [+|-] digits], a digit in the mantissa.
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && t.at(i) == '-')
        ++i;
    int mantissaDigits = 0;
    while (i < n && isDigit(t.at(i))) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t.at(i) == '.') {
        ++i;
        while (i < n && isDigit(t.at(i))) {
            ++i;
            ++mantissaDigits;
        }
    }
    // Digits on either side of the point will do: "-.5" and "1." pass, "-." does not.
    if (mantissaDigits == 0)
        throw invalid();
    if (i < n && (t.at(i) == 'e' || t.at(i) == 'E')) {
        ++i;
        if (i < n && (t.at(i) == '+' || t.at(i) == '-'))
            ++i;
        int exponentDigits = 0;
        while (i < n && isDigit(t.at(i))) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            throw invalid();
    }
    if (i != n)
        throw invalid();
    // The C locale, whatever the user's settings: "." is always the separator.
    // Underflow gives zero or a denormal and is accepted; overflow is not.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const double v = strtod_l(t.constData(), nullptr, cLocale);
    if (!std::isfinite(v))
        throw invalid();
    return v;
}

// Expects a Symbol as the current token and leaves that token unchanged; only the scan position
// moves on, so the following next() starts behind the last part. A blank before a "." ends the
// reference.
QString LayoutTokenizer::componentIdent()
{
    QByteArray ident = m_token.text;
    while (peek() == '.') {
        ++m_pos;
        const qsizetype start = m_pos;
        if (!isIdentStart(peek()))
            error(QStringLiteral("Identifier expected"));
        while (isIdentChar(peek()))
            ++m_pos;
        ident += '.';
        ident += m_text.mid(start, m_pos - start);
    }
    return QString::fromLatin1(ident);
}

QByteArray LayoutTokenizer::readBinary()
{
    QByteArray bytes;
    for (;;) {
        skipBlanks();
        const char c = peek();
        if (c == '}') {
            ++m_pos;
            return bytes;
        }
        const int high = hexValue(c);
        // The end of the text also ends up here, so a missing "}" is an error. The scanner's line
        // is reported, as the data may run many lines past its "{".
        if (high < 0)
            errorAtLine(QStringLiteral("Invalid binary value"), m_line);
        ++m_pos;
        // No blanks are skipped here: pairs may be spaced out or spread over lines, but the two
        // digits of a byte must touch. "0A ff}" gives the bytes 10 and 255.
        const int low = hexValue(peek());
        if (low < 0)
            errorAtLine(QStringLiteral("Invalid binary value"), m_line);
        ++m_pos;
        bytes.append(static_cast<char>(high * 16 + low));
    }
}
