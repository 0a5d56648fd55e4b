#pragma once

#include "model/PageLayout.h"
#include "model/TQRPage.h"

#include <vector>

struct PrintReport;
class TClientDataSet;

// Turns a page layout into what the report prints: copies the page and
// printer settings to the report, puts one data-bound text per element on the
// band and fills the table with one row per page, every value counted up by
// one from row to row (rows reversed on request), the first row current.
//
// With no element the table is left closed and the band keeps its texts.
// Failures (EConvertError, EComponentError, EDatabaseError) end it where it
// stands; the report and the table then stay as far as it got.
//
// Used by the window's Start and by the batch tool alike; needs no widget.
void PreparePrintData(const TQRPage& page, int printerListIndex,
                      const std::vector<LayoutElement>& elements, int pageCount, int copies,
                      bool reverse, PrintReport& report, TClientDataSet& table);
