/*
 * Reads CSV strictly, so that a loose record fails a test instead of being guessed at. ReportRows
 * feeds a file's bytes to Parse, which walks the decoded text with one index, field by field, and
 * then drops the header row.
 */
#include "tests/support/CsvRows.h"

#include "tests/support/TestFiles.h"

#include <QStringDecoder>

// Rows read before an error stay in the list, so its content counts only after true. Empty input
// is true with no rows.
bool CsvRows::Parse(const QByteArray& bytes, QList<QStringList>* rows)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (utf8.hasError())
        return false;
    rows->clear();
    QStringList row;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        field.clear();
        if (text[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return false; // an unclosed quote
                // A doubled quote stands for one and a single one closes the field: "a""b" is read
                // as a"b.
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r')
                && text[i] != QLatin1Char('\n')) {
                if (text[i] == QLatin1Char('"'))
                    return false; // a quote inside a bare field
                field += text[i++];
            }
        }
        row << field;
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            // A comma promises another field; before CRLF that field is empty, at the end of the
            // data it is an error.
            if (i == n)
                return false;
            continue;
        }
        if (i + 1 < n + 1 && text.mid(i, 2) == QLatin1String("\r\n")) {
            rows->append(row);
            row.clear();
            i += 2;
            continue;
        }
        return false; // a record not ended by CRLF, or junk after a quote
    }
    return row.isEmpty();
}

QList<QStringList> CsvRows::ReportRows(const QString& path)
{
    QList<QStringList> rows;
    if (!Parse(TestFiles::ReadAll(path), &rows) || rows.isEmpty())
        return {};
    return rows.mid(1);
}
