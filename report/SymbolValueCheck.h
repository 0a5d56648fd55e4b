#pragma once

struct PrintReport;

// Looks at every value of the run, all the table's rows whatever range is
// printed, for an element drawn as a symbol, and raises EBarcodeValue for
// the first its symbology cannot carry. Runs before anything is drawn, sent
// or written, so a run never stops halfway on such a value.
void CheckSymbolValues(const PrintReport& report);
