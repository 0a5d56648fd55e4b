#pragma once

#include "scheduler/JobRecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The jobs a program run handed over, as a CSV file a spreadsheet opens:
// UTF-8 with a byte order mark (so that Russian text survives the import), a
// header row, RFC 4180 quoting and line ends, one row per job and element.
class JobReport
{
public:
    static QByteArray Csv(const std::vector<JobRecord>& records);
    // Written as every file we write: the file appears only complete, and a
    // failure leaves what was there. EFCreateError with the reason.
    static void Write(const QString& path, const std::vector<JobRecord>& records);
};
