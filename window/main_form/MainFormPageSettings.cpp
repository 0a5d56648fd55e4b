#include "window/main_form/TMainForm.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"
#include "layout_files/PageSettingsAfterLoad.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {
// A size typed into a box makes the page custom.
void ChooseCustomSize(TMainForm& form)
{
    {
        const QSignalBlocker quiet(form.PageSize_ComboBox);
        form.PageSize_ComboBox->setCurrentIndex(kPaperSizeItemCustom);
    }
    // The page takes a width or length only while its paper size is Custom.
    form.Zalt_QuickRep->SetPaperSize(TQRPaperSize::Custom);
}
} // namespace

void TMainForm::RadioButton1Click()
{
    Zalt_QuickRep->SetOrientation(TPrinterOrientation::poPortrait);
    UpdateCoordinateLimits();
}

void TMainForm::RadioButton2Click()
{
    Zalt_QuickRep->SetOrientation(TPrinterOrientation::poLandscape);
    UpdateCoordinateLimits();
}

void TMainForm::PageSize_ComboBoxChange()
{
    const int item = PageSize_ComboBox->currentIndex();
    if (item == kPaperSizeItemA4 || item == kPaperSizeItemA3) {
        // The boxes' own handlers must not turn the page back into Custom.
        UpdatingPageSize = true;
        Zalt_QuickRep->SetPaperSize(item == kPaperSizeItemA4 ? TQRPaperSize::A4 : TQRPaperSize::A3);
        PageWidth_sDecimalSpinEdit->SetValue(Zalt_QuickRep->Page().Width());
        PageHeight_sDecimalSpinEdit->SetValue(Zalt_QuickRep->Page().Length());
        UpdatingPageSize = false;
    } else {
        Zalt_QuickRep->SetPaperSize(TQRPaperSize::Custom);
    }
    UpdateCoordinateLimits();
}

void TMainForm::PageWidth_sDecimalSpinEditChange()
{
    if (!UpdatingPageSize) {
        ChooseCustomSize(*this);
        Zalt_QuickRep->SetPageWidth(PageWidth_sDecimalSpinEdit->Value());
    }
    UpdateCoordinateLimits();
}

void TMainForm::PageHeight_sDecimalSpinEditChange()
{
    if (!UpdatingPageSize) {
        ChooseCustomSize(*this);
        Zalt_QuickRep->SetPageLength(PageHeight_sDecimalSpinEdit->Value());
    }
    UpdateCoordinateLimits();
}

void TMainForm::UpdateCoordinateLimits()
{
    // Only the maxima; what the boxes show is clamped when next set or left.
    X_sSpinEdit->SetMaxValue(Zalt_QuickRep->Page().PixelWidth());
    Y_sSpinEdit->SetMaxValue(Zalt_QuickRep->Page().PixelHeight());
}
