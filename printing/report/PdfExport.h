#pragma once

#include <QString>
#include <functional>

struct PrintReport;

// Writes the sheets a print of the report would send (FirstPage..LastPage,
// 0 meaning no bound) into one PDF. The file appears only when complete; a
// failure leaves whatever was at path untouched and raises EFCreateError.
void ExportPdf(const PrintReport& report, const QString& path,
    std::function<void(int done, int total)> progress = {});
