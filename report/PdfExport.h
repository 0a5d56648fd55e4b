#pragma once

#include <QString>
#include <functional>

struct PrintReport;

// Writes the sheets a print of the report would send (FirstPage..LastPage,
// 0 meaning no bound) into one PDF. A file appears only when complete; a
// failure leaves whatever was at path untouched and raises EFCreateError with
// the system's reason. A device or FIFO at path is written, never replaced
// (see OutputFile.h).
void ExportPdf(const PrintReport& report, const QString& path,
    std::function<void(int done, int total)> progress = {});
