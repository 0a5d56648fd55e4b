/*
 * Handles two follow-ups to a print run: printing a range of its sheets again, and moving the
 * elements on to the numbers after it. Both work from a snapshot of the page and the panel's page
 * count. The first ends in StartPrintRun, the second writes new captions into the elements.
 */
#include "window/TApplication.h"
#include "window/main_form/TMainForm.h"
#include "window/dialogs/TReprint_Form.h"
#include "model/Exceptions.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsSpinEdit.h"
#include "printing/StartValues.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>

namespace {

// The start values in tag order, as the reprint's preview lists them.
QStringList StartsByTag(const PageLayout& layout)
{
    std::vector<const LayoutElement*> elements;
    for (const LayoutElement& element : layout.Elements)
        elements.push_back(&element);
    // Elements with equal tags keep their layout order.
    std::stable_sort(elements.begin(), elements.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->Tag < b->Tag; });
    QStringList starts;
    for (const LayoutElement* element : elements)
        starts << element->Caption;
    return starts;
}

} // namespace

void TMainForm::Reprint_ActionClick()
{
    if (PrintRunActive())
        return;
    const int pages = PageCount_sSpinEdit->Value();
    TReprint_Form form(
        StartsByTag(Zalt_QuickRep->Snapshot()), pages, ReverseMode_CheckBox->isChecked(), this);
    if (form.exec() != QDialog::Accepted)
        return;
    // The whole run is Start's own run.
    const bool whole = form.FirstSheet() == 1 && form.LastSheet() == pages;
    // With 10 pages, sheets 1 to 10 pass 0 as the last sheet, while 3 to 5 pass 5.
    StartPrintRun(form.FirstSheet(), whole ? 0 : form.LastSheet());
}

void TMainForm::NextNumbers_ActionClick()
{
    std::vector<QString> values;
    try {
        // Every value is computed before a caption changes, so an exception leaves the page as it
        // was.
        values = NextStartValues(Zalt_QuickRep->Snapshot().Elements, PageCount_sSpinEdit->Value());
    } catch (const Exception& e) {
        TApplication::ShowException(e.message());
        return;
    }
    // Values are matched by index, so this list must have the snapshot's order and length.
    const QList<TcxLabel*> elements = Zalt_QuickRep->Elements();
    for (qsizetype i = 0; i < elements.size(); ++i)
        elements[i]->SetCaption(values[std::size_t(i)]);
    if (SelectedElement) {
        StartVal_Edit->setText(SelectedElement->Caption());
        ShowSelectionFrame(); // the text may have grown
    }
}

void TMainForm::UpdatePrintCommands()
{
    Reprint_Action->setEnabled(!PrintRunActive());
}
