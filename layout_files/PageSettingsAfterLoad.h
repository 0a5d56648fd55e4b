#pragma once

#include "model/TQRPage.h"

// The paper-size list's items, in its order.
constexpr int kPaperSizeItemA4 = 0;
constexpr int kPaperSizeItemA3 = 1;
constexpr int kPaperSizeItemCustom = 2;
// Limits of the width and length boxes, in millimetres.
constexpr double kPageBoxMinimumMm = 100;
constexpr double kPageBoxMaximumMm = 2000;

// What the page settings panel shows: the paper-size list item and the
// millimetres the width and length boxes show.
struct PageSettingsPanelState
{
    int PaperSizeItem = 0;
    int WidthBox = 210;
    int LengthBox = 297;

    bool operator==(const PageSettingsPanelState&) const = default;
};

// Brings the panel into line with a page just loaded, changing the page as the
// panel's handlers do: the list follows A4, A3 and Custom (other paper sizes
// leave it at its item); a custom size goes through the boxes, which clamp it
// to 100..2000 mm and show whole millimetres; then the list's item is applied
// to the page and the orientation set again. Returns what the panel shows.
PageSettingsPanelState BringPageSettingsInLine(TQRPage& page, PageSettingsPanelState panel);

// The same for a caller that keeps only the list item.
int PageSizeItemAfterLoad(TQRPage& page, int currentItem);
