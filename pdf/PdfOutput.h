#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

// The body of a PDF file written front to back: numbered objects whose
// offsets it records, the cross-reference table and the trailer. Output is
// gathered in a buffer and handed to the device in large pieces, so writing
// thousands of small objects costs little more than their bytes.
class PdfOutput
{
public:
    explicit PdfOutput(QIODevice* device);

    // Object numbers are handed out in advance so that objects may refer to
    // ones written later.
    int Reserve(int count)
    {
        const int first = m_next;
        m_next += count;
        return first;
    }

    // Starts object n: what is appended next is its body, up to EndObject.
    void BeginObject(int n);
    void EndObject();
    // A whole stream object; dictionary holds the entries besides /Length.
    void StreamObject(int n, const QByteArray& dictionary, const QByteArray& data);

    QByteArray& Buffer() { return m_buffer; }
    // Hands the buffer to the device once it holds enough to be worth it.
    void FlushIfFull();

    // Writes the cross-reference table and trailer and flushes everything.
    // An error text, empty when every byte reached the device.
    QString Finish(int rootObject, int infoObject);

    // Appends a number the way PDF reads it: at most three decimals, no
    // exponent, no trailing zeros.
    static void AppendNumber(QByteArray& out, double value);
    static void AppendInt(QByteArray& out, long long value);
    // A text string: plain ASCII as a literal, anything else as UTF-16BE.
    static void AppendTextString(QByteArray& out, const QString& text);
    // A name object's characters after the slash, reduced to what every
    // reader takes without escapes.
    static QByteArray NameFrom(const QString& text);

private:
    void flush();

    QIODevice* m_device;
    QByteArray m_buffer;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets { 0 }; // by object number; 0 is the free head
    int m_next = 1;
    bool m_failed = false;
};
