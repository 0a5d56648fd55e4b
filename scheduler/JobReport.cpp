/*
 * Turns job records into CSV bytes and puts them on disk. Csv() builds the whole text in memory,
 * row by row through AppendRow(), which sends each cell through Field() for quoting. Write() calls
 * Csv() before it creates its OutputFile, so opening, writing and committing deal only with
 * finished bytes, and a failure in any of those three steps ends in the same exception.
 */
#include "scheduler/JobReport.h"

#include "layout_files/OutputFile.h"
#include "model/Exceptions.h"
#include "model/OneLine.h"
#include "scheduler/ReprintCover.h"

#include <QDir>
#include <QStringList>

namespace {

// Every cell one line: outside text (reasons, titles, printers) brings no
// control byte into the file, only quotes and commas to quote.
QString Field(const QString& cell)
{
    const QString text = OneLine(cell);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    // Inner quotes are doubled before the outer pair goes on; the other order would double the
    // outer pair too. The cell 5" roll becomes "5"" roll".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Time(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// An end the scheduler gave no time for is when we saw it, and says so.
QString EndTime(const JobRecord& record)
{
    // A job that has not ended keeps an empty cell, whatever EndedAtPoll says.
    const QString time = Time(record.Ended);
    return time.isEmpty() || !record.EndedAtPoll ? time : time + QStringLiteral(" (время опроса)");
}

void AppendRow(QString& csv, const QStringList& cells)
{
    QStringList fields;
    for (const QString& cell : cells)
        fields << Field(cell);
    csv += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QByteArray JobReport::Csv(const std::vector<JobRecord>& records)
{
    QString csv;
    AppendRow(csv,
        { QStringLiteral("Запуск"), QStringLiteral("Задание"), QStringLiteral("Принтер"),
            QStringLiteral("Номер задания"), QStringLiteral("С листа"), QStringLiteral("По лист"),
            QStringLiteral("Копий"), QStringLiteral("Элемент"), QStringLiteral("Первый номер"),
            QStringLiteral("Последний номер"), QStringLiteral("Состояние"),
            QStringLiteral("Передано"), QStringLiteral("Завершено"),
            QStringLiteral("Допечатано заданием") });
    // Worked out once over the whole list, since a job's cover depends on the other records;
    // covers[index] belongs to records[index].
    const std::vector<ReprintCover::Cover> covers = ReprintCover::Covers(records);
    for (std::size_t index = 0; index < records.size(); ++index) {
        const JobRecord& record = records[index];
        // Seven cells here, three for the element and four in outcome make the header's fourteen;
        // a column added to one must be added to the other.
        const QStringList job { QString::number(record.Run), record.Title, record.PrinterText(),
            QString::number(record.JobId), QString::number(record.FirstSheet),
            QString::number(record.LastSheet), QString::number(record.Copies) };
        QStringList coveredBy;
        for (int jobId : covers[index].JobIds)
            coveredBy << QString::number(jobId);
        const QStringList outcome { record.StateText(), Time(record.HandedOver), EndTime(record),
            coveredBy.join(QLatin1Char(' ')) };
        // A job without elements still gets one row, with three blanks that hold the outcome in
        // its own columns.
        if (record.Elements.empty())
            AppendRow(csv, job + QStringList { {}, {}, {} } + outcome);
        for (const JobRecord::Element& element : record.Elements)
            AppendRow(
                csv, job + QStringList { element.Tag, element.First, element.Last } + outcome);
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
}

void JobReport::Write(const QString& path, const std::vector<JobRecord>& records)
{
    const QByteArray bytes = Csv(records);
    OutputFile file(path);
    const auto fail = [&path](const QString& reason) {
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.Open())
        fail(file.ErrorString());
    // A short write counts as a failure, not only an error result.
    if (file.Device()->write(bytes) != bytes.size()) {
        // The reason is copied before Cancel(), so the message tells of the write that failed.
        const QString reason = file.Device()->errorString();
        file.Cancel();
        fail(reason);
    }
    if (!file.Commit())
        fail(file.ErrorString());
}
