/*
 * Adds the printer shift item to the print menu and runs its modal dialog. ShowShift reads the
 * shift stored for the printer picked in the combo box, opens the dialog on it and lends it
 * ComposeRun for trial sheets; a trial job the dialog reports goes on to JobsCommand. The item's
 * enabled state is worked out only when the menu opens, so ShowShift tests the same conditions
 * itself.
 */
#include "window/dialogs/TPrinterShiftCommand.h"

#include "report/PreviewRun.h"
#include "scheduler/PrinterShift.h"
#include "window/TApplication.h"
#include "window/dialogs/TJobsCommand.h"
#include "window/dialogs/TPrinterShift_Form.h"
#include "window/dialogs/TSheetCommands.h"
#include "window/main_form/TMainForm.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

TPrinterShiftCommand::TPrinterShiftCommand(TMainForm* form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("PrinterShiftCommand"));
    Shift_Action = form->Print_Menu->addAction(QStringLiteral("Сдвиг для принтера ..."));
    Shift_Action->setObjectName(QStringLiteral("PrinterShift_Action"));
    connect(Shift_Action, &QAction::triggered, this, [this] { ShowShift(); });
    // A run reads the shift for every job: it is not changed under one.
    connect(form->Print_Menu, &QMenu::aboutToShow, this, [this] {
        Shift_Action->setEnabled(
            !m_form->PrintRunActive() && m_form->ComboBox1->currentIndex() >= 0);
    });
}

TPrinterShift_Form* TPrinterShiftCommand::Form() const
{
    return m_dialog;
}

void TPrinterShiftCommand::ShowShift()
{
    // exec below runs a nested event loop, so a second call can arrive while the dialog is open;
    // m_dialog turns it away.
    if (m_dialog || m_form->PrintRunActive() || m_form->ComboBox1->currentIndex() < 0)
        return;
    const QString printer = m_form->ComboBox1->currentText();
    PrinterShift shift;
    QString warning;
    if (!TApplication::ShowingFailure([&] { shift = PrinterShift::Read(printer, &warning); }))
        return;
    TPrinterShift_Form dialog(
        printer, shift, warning, [this] { return m_form->SheetCommands->ComposeRun(); }, m_form);
    connect(&dialog, &TPrinterShift_Form::TrialJobHandedOver, this,
        [this](const JobRecord& record) { m_form->JobsCommand->RecordTrial(record); });
    // The dialog lives on this stack frame. The QPointer clears itself when the dialog is
    // destroyed on return, so Form gives null again without a reset here.
    m_dialog = &dialog;
    dialog.exec();
}
