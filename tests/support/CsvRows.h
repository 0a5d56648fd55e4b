#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A strict reader of RFC 4180 CSV, written for the tests apart from the
// program's writer: UTF-8 after an optional byte order mark, CRLF after every
// record, quotes only around whole fields. Parse returns false on anything else.
class CsvRows
{
public:
    static bool Parse(const QByteArray& bytes, QList<QStringList>* rows);
    // The rows after the header of the CSV file at path; none when it cannot
    // be read or parsed.
    static QList<QStringList> ReportRows(const QString& path);
};
