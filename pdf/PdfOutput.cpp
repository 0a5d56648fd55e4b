/*
 * Collects a PDF in memory and hands it to the device in pieces. BeginObject notes where each
 * object starts, counted as bytes already flushed plus bytes still buffered, and Finish turns
 * those positions into the cross-reference table. Bytes must therefore only be appended, as an
 * insertion would shift positions already noted. A failed write is remembered in m_failed and
 * reported by Finish.
 */
#include "pdf/PdfOutput.h"

#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr qsizetype kFlushSize = 256 * 1024;
}

PdfOutput::PdfOutput(QIODevice* device)
    : m_device(device)
{
    m_buffer.reserve(kFlushSize + 4096);
    // The comment's high bytes tell transfer programs the file is binary.
    m_buffer.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfOutput::BeginObject(int n)
{
    // Objects may be written in any order; numbers passed over keep -1, which Finish lists as free
    // entries.
    if (static_cast<std::size_t>(n) >= m_offsets.size())
        m_offsets.resize(static_cast<std::size_t>(n) + 1, -1);
    m_offsets[static_cast<std::size_t>(n)] = m_written + m_buffer.size();
    AppendInt(m_buffer, n);
    m_buffer.append(" 0 obj\n");
}

void PdfOutput::EndObject()
{
    m_buffer.append("\nendobj\n");
}

void PdfOutput::StreamObject(int n, const QByteArray& dictionary, const QByteArray& data)
{
    BeginObject(n);
    m_buffer.append("<<");
    m_buffer.append(dictionary);
    m_buffer.append("/Length ");
    // Length counts the data alone, not the line break before endstream.
    AppendInt(m_buffer, data.size());
    m_buffer.append(">>\nstream\n");
    m_buffer.append(data);
    m_buffer.append("\nendstream");
    EndObject();
    FlushIfFull();
}

void PdfOutput::FlushIfFull()
{
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void PdfOutput::flush()
{
    if (m_buffer.isEmpty())
        return;
    // A write cut short by a full disk leaves no reason behind; writing the
    // rest meets the error again and the device records it.
    for (qsizetype done = 0; !m_failed && done < m_buffer.size();) {
        const qint64 written = m_device->write(m_buffer.constData() + done, m_buffer.size() - done);
        if (written <= 0)
            m_failed = true;
        else
            done += written;
    }
    // Counted in full even after a failure; the offsets no longer matter then, because Finish
    // returns an error.
    m_written += m_buffer.size();
    m_buffer.clear();
}

QString PdfOutput::Finish(int rootObject, int infoObject)
{
    // Taken before the table is appended, since startxref must point at the word xref.
    const qint64 xref = m_written + m_buffer.size();
    // Covers numbers that were reserved but never begun: with 6 offsets and m_next at 8, the table
    // has entries 0 to 7.
    const auto count = static_cast<int>(
        std::max<std::size_t>(m_offsets.size(), static_cast<std::size_t>(m_next)));
    m_buffer.append("xref\n0 ");
    AppendInt(m_buffer, count);
    m_buffer.append("\n0000000000 65535 f \n");
    // Readers find entries by position, so each is exactly 20 bytes. The template is reused, which
    // works because all ten digits are overwritten each time: 1234 becomes 0000001234.
    char entry[] = "0000000000 00000 n \n";
    for (int n = 1; n < count; ++n) {
        const qint64 offset = static_cast<std::size_t>(n) < m_offsets.size()
            ? m_offsets[static_cast<std::size_t>(n)]
            : -1;
        if (offset < 0) {
            m_buffer.append("0000000000 65535 f \n"); // reserved, never written
        } else {
            qint64 rest = offset;
            for (int digit = 9; digit >= 0; --digit, rest /= 10)
                entry[digit] = static_cast<char>('0' + rest % 10);
            m_buffer.append(entry, 20);
        }
        FlushIfFull();
    }
    m_buffer.append("trailer\n<</Size ");
    AppendInt(m_buffer, count);
    m_buffer.append("/Root ");
    AppendInt(m_buffer, rootObject);
    m_buffer.append(" 0 R/Info ");
    AppendInt(m_buffer, infoObject);
    m_buffer.append(" 0 R>>\nstartxref\n");
    AppendInt(m_buffer, xref);
    m_buffer.append("\n%%EOF\n");
    flush();
    // A file keeps a buffer of its own; a full disk shows only when it drains.
    if (auto* file = qobject_cast<QFileDevice*>(m_device); file && !m_failed && !file->flush())
        m_failed = true;
    if (m_failed)
        return m_device->errorString().isEmpty() ? QStringLiteral("Cannot write the print document")
                                                 : m_device->errorString();
    return {};
}

void PdfOutput::AppendInt(QByteArray& out, long long value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr - digits);
}

void PdfOutput::AppendNumber(QByteArray& out, double value)
{
    // Rounding to whole thousandths first settles carry and sign: 0.9996 gives 1, and -0.0004
    // gives 0 without a minus.
    long long thousandths = std::llround(value * 1000.0);
    if (thousandths < 0) {
        out.append('-');
        thousandths = -thousandths;
    }
    AppendInt(out, thousandths / 1000);
    long long fraction = thousandths % 1000;
    if (fraction == 0)
        return;
    char decimals[4] = { '.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
        char('0' + fraction % 10) };
    int length = 4;
    // Stops at a nonzero digit at the latest, as a zero fraction has already returned: 12.5 has
    // the decimals .500, cut to .5.
    while (decimals[length - 1] == '0')
        --length;
    out.append(decimals, length);
}

void PdfOutput::AppendTextString(QByteArray& out, const QString& text)
{
    // Printable ASCII goes out as a literal string, and empty text as (). Anything else makes the
    // whole text hexadecimal.
    bool plain = true;
    for (QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (plain) {
        out.append('(');
        for (QChar c : text) {
            const char ascii = static_cast<char>(c.unicode());
            if (ascii == '(' || ascii == ')' || ascii == '\\')
                out.append('\\');
            out.append(ascii);
        }
        out.append(')');
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    // FEFF is the byte order mark that tells readers the string is big-endian UTF-16; a lone é
    // becomes <FEFF00E9>.
    out.append("<FEFF");
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        const char units[4] = { hex[(unit >> 12) & 15], hex[(unit >> 8) & 15],
            hex[(unit >> 4) & 15], hex[unit & 15] };
        out.append(units, 4);
    }
    out.append('>');
}

QByteArray PdfOutput::NameFrom(const QString& text)
{
    // Spaces and delimiters would end a PDF name, so they are dropped with everything else outside
    // this set. A family name written wholly in another script leaves nothing and becomes Font.
    QByteArray name;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
            || u == '_')
            name.append(static_cast<char>(u));
    }
    return name.isEmpty() ? QByteArrayLiteral("Font") : name;
}
