#pragma once

#include <QPageLayout>
#include <QString>

// The names a sheet's paper goes by, for the spooler and for messages. The
// PDF writer, the scheduler and the report all need them, so they live here.
namespace SheetPaper {
// "A4" or "A3" for those sheets, empty for any other size.
QString StandardSizeName(const QPageLayout& layout);

// The paper to ask the spooler for: the named size (a landscape sheet is
// turned onto it), or a custom size as wide and long as the sheet.
QString MediaName(const QPageLayout& layout);
} // namespace SheetPaper
