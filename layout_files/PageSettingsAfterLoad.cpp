#include "layout_files/PageSettingsAfterLoad.h"

#include <algorithm>
#include <cmath>

namespace {

// A box shows its value clamped to its limits and without decimals.
int shownByBox(double mm)
{
    return static_cast<int>(std::lround(std::clamp(mm, kPageBoxMinimumMm, kPageBoxMaximumMm)));
}

} // namespace

PageSettingsPanelState BringPageSettingsInLine(TQRPage& page, PageSettingsPanelState panel)
{
    switch (page.PaperSize()) {
    case TQRPaperSize::A4:
        panel.PaperSizeItem = kPaperSizeItemA4;
        break;
    case TQRPaperSize::A3:
        panel.PaperSizeItem = kPaperSizeItemA3;
        break;
    case TQRPaperSize::Custom: {
        panel.PaperSizeItem = kPaperSizeItemCustom;
        // Each box writes what it shows back to the page, but only when its
        // text changes.
        const int width = shownByBox(page.Width());
        if (width != panel.WidthBox) {
            panel.WidthBox = width;
            page.SetPaperSize(TQRPaperSize::Custom);
            page.SetWidth(width);
        }
        const int length = shownByBox(page.Length());
        if (length != panel.LengthBox) {
            panel.LengthBox = length;
            page.SetPaperSize(TQRPaperSize::Custom);
            page.SetLength(length);
        }
        break;
    }
    default:
        break; // a paper size the list does not offer keeps the item
    }

    // The paper-size handler applies the list's item.
    if (panel.PaperSizeItem == kPaperSizeItemA4 || panel.PaperSizeItem == kPaperSizeItemA3) {
        page.SetPaperSize(panel.PaperSizeItem == kPaperSizeItemA4 ? TQRPaperSize::A4 : TQRPaperSize::A3);
        panel.WidthBox = shownByBox(page.Width());
        panel.LengthBox = shownByBox(page.Length());
    } else {
        page.SetPaperSize(TQRPaperSize::Custom);
    }

    // The orientation button is checked again, which sets the same orientation.
    page.SetOrientation(page.Orientation());
    return panel;
}

int PageSizeItemAfterLoad(TQRPage& page, int currentItem)
{
    // Boxes that show nothing yet always take the page's dimensions.
    PageSettingsPanelState panel { currentItem, -1, -1 };
    return BringPageSettingsInLine(page, panel).PaperSizeItem;
}
