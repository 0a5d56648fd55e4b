#include "window/dialogs/TCutNumbers_Form.h"
#include "window/main_form/TMainForm.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsSpinEdit.h"
#include "printing/TicketStacks.h"

#include <QLineEdit>

void TMainForm::CutNumbers_ActionClick()
{
    TCutNumbers_Form dialog(Zalt_QuickRep->Snapshot().Elements,
        PageCount_sSpinEdit->CheckValue(PageCount_sSpinEdit->Value()), this);
    if (dialog.exec() == QDialog::Accepted)
        ApplyCutNumbers(dialog.PerTicket());
}

void TMainForm::ApplyCutNumbers(int perTicket)
{
    std::vector<LayoutElement> elements = Zalt_QuickRep->Snapshot().Elements;
    // Every value is worked out before any element changes, so a failure
    // reaches the error box with the page as it was.
    const TicketStacks stacks(
        elements, perTicket, PageCount_sSpinEdit->CheckValue(PageCount_sSpinEdit->Value()));
    stacks.ApplyTo(elements);

    const QList<TcxLabel*> labels = Zalt_QuickRep->Elements();
    for (qsizetype i = 0; i < labels.size(); ++i)
        labels[i]->SetCaption(elements[std::size_t(i)].Caption);
    // The panel shows the selected element's new start, which its change
    // handler writes back unchanged and fits the frame to.
    if (SelectedElement)
        StartVal_Edit->setText(SelectedElement->Caption());
}
