/*
 * Keeps one selected element, its frame on the page and the boxes of the panel in step.
 * SelectElement copies the element's values into the boxes, and the change handlers carry later
 * edits the other way and refit the frame. They share SelectedElement, and each handler returns at
 * once when it is null. The coordinate handlers also need CoordEditing, which the enter and exit
 * handlers switch. N1Click deselects before it deletes, so none of this state is left pointing at
 * a dead element.
 */
#include "window/main_form/TMainForm.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsColorSelect.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

// The element must not be null. An earlier selection keeps its popup menu unless DeselectElement
// ran first.
void TMainForm::SelectElement(TcxLabel* element)
{
    // First, so that the change handlers raised below write back the
    // element's own values to the element itself.
    SelectedElement = element;
    StartVal_Edit->setText(element->Caption());
    X_sSpinEdit->SetValue(element->Left());
    Y_sSpinEdit->SetValue(element->Top());
    FontSize_sDecimalSpinEdit->SetValue(element->Font().Size());
    sColorSelect->SetColorValue(element->Font().Color);
    {
        const QSignalBlocker quiet(Font_ComboBox);
        // A font missing from the list gives index -1: the box goes blank while the element keeps
        // its font.
        Font_ComboBox->setCurrentIndex(Font_ComboBox->findText(element->Font().Name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    ShowSelectionFrame();
    element->PopupMenu = PopupMenu1;
    Zalt_QuickRep->SetCurrentElement(element);
    UpdateElementMenu();
}

void TMainForm::DeselectElement()
{
    if (!SelectedElement)
        return;
    SelectedElement->PopupMenu = nullptr;
    Selection_Shape->hide();
    // Cleared before the boxes are reset below, so their handlers return early and the element is
    // not moved.
    SelectedElement = nullptr;
    Zalt_QuickRep->SetCurrentElement(nullptr);
    // Shown as the boxes' minimum.
    X_sSpinEdit->SetValue(0);
    Y_sSpinEdit->SetValue(0);
    UpdateElementMenu();
}

// Needs a selection: the pointer is used untested, so callers check it first.
void TMainForm::ShowSelectionFrame()
{
    const TcxLabel* e = SelectedElement;
    Selection_Shape->setGeometry(e->Left(), e->Top(), e->Width(), e->Height());
    Selection_Shape->show();
}

void TMainForm::StartVal_EditChange()
{
    if (!SelectedElement)
        return;
    SelectedElement->SetCaption(StartVal_Edit->text());
    ShowSelectionFrame();
}

void TMainForm::Font_ComboBoxChange()
{
    if (!SelectedElement)
        return;
    SelectedElement->SetFontName(Font_ComboBox->currentText());
    ShowSelectionFrame();
    // The font decides the barcode kind too, so picking another one can change which item is
    // checked.
    UpdateElementMenu();
}

void TMainForm::FontSize_sDecimalSpinEditChange()
{
    if (!SelectedElement)
        return;
    SelectedElement->SetFontSize(FontSizeFromBox(FontSize_sDecimalSpinEdit->Value()));
    ShowSelectionFrame();
}

void TMainForm::sColorSelectChange()
{
    if (!SelectedElement)
        return;
    SelectedElement->SetFontColor(sColorSelect->ColorValue());
}

void TMainForm::X_sSpinEditChange()
{
    // Only the user's typing moves the element, and as typed: the box's
    // limits are the page, the element may lie beyond it.
    if (!SelectedElement || !CoordEditing)
        return;
    SelectedElement->SetLeft(X_sSpinEdit->Value());
    Selection_Shape->move(SelectedElement->Left(), Selection_Shape->y());
}

void TMainForm::Y_sSpinEditChange()
{
    if (!SelectedElement || !CoordEditing)
        return;
    SelectedElement->SetTop(Y_sSpinEdit->Value());
    Selection_Shape->move(Selection_Shape->x(), SelectedElement->Top());
}

void TMainForm::X_sSpinEditEnter()
{
    // Both boxes share this flag, so the exit of one must arrive before the entry of the other;
    // the reverse order would leave it false while the user types.
    CoordEditing = true;
}

void TMainForm::Y_sSpinEditEnter()
{
    CoordEditing = true;
}

void TMainForm::X_sSpinEditExit()
{
    CoordEditing = false;
}

void TMainForm::Y_sSpinEditExit()
{
    CoordEditing = false;
}

void TMainForm::Button1Click()
{
    N1Click();
}

void TMainForm::N1Click()
{
    // Kept in a local because DeselectElement clears SelectedElement.
    TcxLabel* element = SelectedElement;
    if (!element)
        return;
    DeselectElement();
    delete element;
    // The print composition names its columns 1..N after the tags: keep them
    // so, in page order, whichever element went.
    int tag = 0;
    // Deleting the second of three elements leaves tags 1 and 3, which become 1 and 2 here.
    for (TcxLabel* remaining : Zalt_QuickRep->Elements())
        remaining->SetTag(++tag);
}
