#pragma once

#include <QString>
#include <functional>

struct PrintReport;
struct PrinterShift;

// Writes the sheets a print of the report would send (FirstPage..LastPage,
// 0 meaning no bound) into one PDF. A file appears only when complete; a
// failure leaves whatever was at path untouched and raises EFCreateError with
// the system's reason. A device or FIFO at path is written, never replaced
// (see OutputFile.h).
void ExportPdf(const PrintReport& report, const QString& path,
    std::function<void(int done, int total)> progress = {});

// The same, with every element moved by shift as sheets for printer are, for
// those who print the file there by other means. EPrinterError, writing
// nothing, when the shift moves an element off the sheet.
void ExportPdf(const PrintReport& report, const QString& path, const PrinterShift& shift,
    const QString& printer, std::function<void(int done, int total)> progress = {});
