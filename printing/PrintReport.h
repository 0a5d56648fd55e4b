#pragma once

#include "model/TFontData.h"
#include "model/TQRPage.h"

#include <QString>

#include <vector>

class TClientDataSet;

// One data-bound text on the print band: prints its column's text of the
// current row at its page position.
struct TQRDBText
{
    int Left = 0; // page pixels
    int Top = 0;
    TFontData Font;
    int Tag = 0;
    QString DataField;
    int Angle = 0; // degrees counter-clockwise
};

// The detail band, printed once per row of the page table.
struct TQRBand
{
    double HeightMm = 264.05;
    double WidthMm = 210.08;
    std::vector<TQRDBText> Controls;
};

struct TQuickRepPrinterSettings
{
    int PrinterListIndex = -1; // -1: the default printer
    int Copies = 1;
    int FirstPage = 0; // 0: no bound
    int LastPage = 0;
};

// What the composition prepares and the report layer prints: page settings,
// printer settings, job title, the band and the table it reads.
struct PrintReport
{
    TQRPage Page;
    TQuickRepPrinterSettings PrinterSettings;
    QString ReportTitle;
    TQRBand QRBand;
    TClientDataSet* DataSet = nullptr;
    bool PrintIfEmpty = false;
};
