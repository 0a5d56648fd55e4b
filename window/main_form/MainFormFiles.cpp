#include "window/main_form/TMainForm.h"

#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "layout_files/LayoutFile.h"
#include "layout_files/PageSettingsAfterLoad.h"
#include "window/controls/TLayoutFileDialog.h"

#include <QComboBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

void TMainForm::BuildFileDialogs()
{
    OpenDialog = new TLayoutFileDialog(this, QFileDialog::AcceptOpen);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    SaveDialog = new TLayoutFileDialog(this, QFileDialog::AcceptSave);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
}

void TMainForm::N3Click()
{
    Zalt_QuickRep->RemoveElements();
    SelectedElement = nullptr;
    Selection_Shape->hide();
}

void TMainForm::N5Click()
{
    if (!SaveDialog->Execute())
        return;
    // No element menu may be written with the layout.
    DeselectElement();

    // The page is written from the view's origin; the user gets the view back
    // as it was, whether the save worked or not.
    QScrollBar* horizontal = ScrollBox->horizontalScrollBar();
    QScrollBar* vertical = ScrollBox->verticalScrollBar();
    const int left = horizontal->value();
    const int top = vertical->value();
    horizontal->setValue(0);
    vertical->setValue(0);
    const auto restore = qScopeGuard([=] {
        horizontal->setValue(left);
        vertical->setValue(top);
    });

    SaveLayoutFile(SaveDialog->FileName(), Zalt_QuickRep->Snapshot());
}

void TMainForm::N6Click()
{
    if (!OpenDialog->Execute())
        return;
    // The whole file is read and applied to a layout of its own first: a file
    // that fails leaves the page, its elements and the panels as they were.
    const PageLayout layout = LoadLayoutFile(OpenDialog->FileName());

    DeselectElement();
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    Zalt_QuickRep->ApplyLayout(layout);

    // The panel follows the page through its own handlers, so the page ends
    // as the panel would leave it (a custom size within the boxes' limits).
    switch (Zalt_QuickRep->Page().PaperSize()) {
    case TQRPaperSize::A4:
        PageSize_ComboBox->setCurrentIndex(kPaperSizeItemA4);
        break;
    case TQRPaperSize::A3:
        PageSize_ComboBox->setCurrentIndex(kPaperSizeItemA3);
        break;
    case TQRPaperSize::Custom:
        PageSize_ComboBox->setCurrentIndex(kPaperSizeItemCustom);
        PageWidth_sDecimalSpinEdit->SetValue(Zalt_QuickRep->Page().Width());
        PageHeight_sDecimalSpinEdit->SetValue(Zalt_QuickRep->Page().Length());
        break;
    default:
        break; // a paper size the list does not offer: the list keeps its item
    }
    PageSize_ComboBoxChange();
    if (Zalt_QuickRep->Page().Orientation() == TPrinterOrientation::poLandscape)
        RadioButton2->setChecked(true);
    else
        RadioButton1->setChecked(true);

    for (TcxLabel* element : Zalt_QuickRep->Elements())
        HookElementHandlers(element);
}
