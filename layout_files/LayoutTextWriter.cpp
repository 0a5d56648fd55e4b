/*
 * Turns a layout tree back into text by walking it depth first and appending to one buffer.
 * Objects write their properties and then their children; properties write values, and collection
 * values lead back to properties. The level passed down sets the indent, two spaces for each step.
 * A value leaves its last line open and the property that owns it ends that line, so nested values
 * can close their brackets right behind the last item. The buffer is taken once, after the root is
 * written.
 */
#include "layout_files/LayoutTextWriter.h"

#include <cmath>

namespace {

constexpr qsizetype kStringLineChars = 64;
// As hex this makes 64 digits on a line.
constexpr qsizetype kBinaryLineBytes = 32;

bool isPlain(QChar c)
{
    // Code 127 counts as plain. The quote does not, so a quoted run needs no escaping inside; it
    // is written as #39.
    const char16_t u = c.unicode();
    return u >= 32 && u <= 127 && u != '\'';
}

class LayoutTextWriter
{
public:
    // Moves the buffer out, so call it last.
    QByteArray take() { return std::move(m_out); }

    void writeObject(const LayoutObject& object, int level)
    {
        startLine(level);
        switch (object.header) {
        case LayoutObject::Header::Object: m_out += "object "; break;
        case LayoutObject::Header::Inherited: m_out += "inherited "; break;
        case LayoutObject::Header::Inline: m_out += "inline "; break;
        }
        if (!object.name.isEmpty()) {
            m_out += object.name.toLatin1();
            m_out += ": ";
        }
        m_out += object.className.toLatin1();
        if (object.position)
            m_out += " [" + QByteArray::number(*object.position) + ']';
        endLine();
        // Properties must precede children: the parser accepts no property after the first child.
        for (const LayoutProperty& property : object.properties)
            writeProperty(property, level + 1);
        for (const LayoutObject& child : object.children)
            writeObject(child, level + 1);
        startLine(level);
        m_out += "end";
        endLine();
    }

private:
    void startLine(int level) { m_out += QByteArray(2 * level, ' '); }
    void endLine() { m_out += "\r\n"; }

    void writeProperty(const LayoutProperty& property, int level)
    {
        startLine(level);
        m_out += property.path.toLatin1();
        m_out += " = ";
        writeValue(property.value, level, false);
        endLine();
    }

    // The value goes on the current line, which is at the given level;
    // atLineStart tells whether nothing else is on that line.
    void writeValue(const LayoutValue& value, int level, bool atLineStart)
    {
        switch (value.kind) {
        case LayoutValue::Kind::Integer:
        case LayoutValue::Kind::Int64:
            m_out += QByteArray::number(value.integer);
            break;
        case LayoutValue::Kind::Float:
            // Undoes the parser's division for "c": an amount of 1.25 is written as 12500c.
            m_out += FormatLayoutFloat(value.suffix == 'c' ? value.floating * 10000.0 : value.floating)
                         .toLatin1();
            if (value.suffix)
                m_out += value.suffix;
            break;
        case LayoutValue::Kind::Identifier:
            m_out += value.text.toLatin1();
            break;
        case LayoutValue::Kind::String:
            writeString(value.text, level, atLineStart);
            break;
        case LayoutValue::Kind::Set:
            m_out += '[';
            m_out += value.setItems.join(QStringLiteral(", ")).toLatin1();
            m_out += ']';
            break;
        case LayoutValue::Kind::List:
            m_out += '(';
            for (const LayoutValue& item : value.list) {
                endLine();
                startLine(level + 1);
                // The item already has a line of its own, so a long string in it must not start
                // another one.
                writeValue(item, level + 1, true);
            }
            m_out += ')';
            break;
        case LayoutValue::Kind::Collection:
            m_out += '<';
            for (const LayoutCollectionItem& item : value.items) {
                endLine();
                startLine(level + 1);
                m_out += "item";
                if (item.order)
                    m_out += " [" + QByteArray::number(*item.order) + ']';
                endLine();
                // Two levels down, because "item" itself stands one level below the property.
                for (const LayoutProperty& property : item.properties)
                    writeProperty(property, level + 2);
                startLine(level + 1);
                m_out += "end";
            }
            m_out += '>';
            break;
        case LayoutValue::Kind::Binary:
            writeBinary(value.binary, level);
            break;
        }
    }

    void writeString(const QString& s, int level, bool atLineStart)
    {
        // The loop below would write nothing at all for an empty string, leaving the property
        // without a value.
        if (s.isEmpty()) {
            m_out += "''";
            return;
        }
        const qsizetype n = s.size();
        // Exactly 64 characters still fit behind the name; from 65 on the string starts on its own
        // line.
        if (n > kStringLineChars && !atLineStart) {
            endLine();
            startLine(level + 1);
        }
        qsizetype onLine = 0; // characters of the string on the current line
        qsizetype i = 0;
        while (i < n) {
            if (isPlain(s.at(i))) {
                qsizetype j = i;
                // onLine is below the limit whenever the outer loop starts a round, so a run takes
                // at least one character and the loop moves on.
                while (j < n && isPlain(s.at(j)) && onLine + (j - i) < kStringLineChars)
                    ++j;
                m_out += '\'';
                m_out += s.mid(i, j - i).toLatin1();
                m_out += '\'';
                onLine += j - i;
                i = j;
            } else {
                m_out += '#';
                m_out += QByteArray::number(s.at(i).unicode());
                // Counts as one character however many digits it has. Pieces on a line touch, so
                // a'b becomes 'a'#39'b'.
                ++onLine;
                ++i;
            }
            // The plus is written only if more text follows, since the parser demands a string
            // after it. A plain string of 130 characters gives lines of 64, 64 and 2.
            if (onLine >= kStringLineChars && i < n) {
                m_out += " +";
                endLine();
                startLine(level + 1);
                onLine = 0;
            }
        }
    }

    void writeBinary(const QByteArray& bytes, int level)
    {
        m_out += '{';
        // Up to 31 bytes stay between the braces on the current line; 32 or more go on lines
        // below, the last of which may be shorter.
        const bool multiLine = bytes.size() >= kBinaryLineBytes;
        for (qsizetype i = 0; i < bytes.size(); i += kBinaryLineBytes) {
            if (multiLine) {
                endLine();
                startLine(level + 1);
            }
            m_out += bytes.mid(i, kBinaryLineBytes).toHex().toUpper();
        }
        m_out += '}';
    }

    QByteArray m_out;
};

} // namespace

QString FormatLayoutFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Negative zero compares equal as well and loses its sign here.
    if (value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits as d.dddddddddddddde[+-]x; QByteArray::number
    // ignores the user's locale, so the separator is always ".".
    const QByteArray scientific = QByteArray::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf('e');
    QByteArray digits = scientific.left(e);
    // Drops the point, leaving 15 bare digits; the zeros at their end go next, but one digit is
    // kept. 1234.5 becomes 12345 with exponent 3.
    digits.remove(1, 1);
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    QByteArray text;
    if (value < 0)
        text += '-';
    // Plain notation covers exponents from -5 to 14: 0.00001 is written out, while 0.000001
    // becomes 1E-6 and 1 followed by 15 zeros becomes 1E15.
    if (exponent >= 15 || exponent < -5) {
        text += digits.at(0);
        if (digits.size() > 1)
            text += '.' + digits.mid(1);
        text += 'E' + QByteArray::number(exponent);
    } else if (exponent < 0) {
        // 0.05 has the digit 5 and exponent -2, so one zero goes between the point and the digit.
        text += "0." + QByteArray(-exponent - 1, '0') + digits;
    } else {
        const qsizetype intDigits = exponent + 1;
        // 1200 is left with the digits 12 but needs four before the point, so the stripped zeros
        // are put back. 12345 with exponent 3 is split after four digits, giving 1234.5.
        if (digits.size() <= intDigits) {
            text += digits + QByteArray(intDigits - digits.size(), '0');
        } else {
            text += digits.left(intDigits) + '.' + digits.mid(intDigits);
        }
    }
    return QString::fromLatin1(text);
}

QByteArray WriteLayoutText(const LayoutObject& root)
{
    LayoutTextWriter writer;
    writer.writeObject(root, 0);
    return writer.take();
}
