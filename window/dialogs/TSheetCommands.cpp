/*
 * Composes runs from the main window's current settings and owns the menu item that previews them.
 * ComposeRun is the shared source: the preview window calls it for every refresh, and the printer
 * shift dialog gets its trial sheet from it. ShowPreview keeps one preview window and composes it
 * afresh on each call.
 */
#include "window/dialogs/TSheetCommands.h"

#include "window/dialogs/TJobsCommand.h"
#include "window/main_form/TMainForm.h"
#include "window/dialogs/TPreview_Form.h"
#include "window/dialogs/TSheetPreview_Form.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TsSpinEdit.h"
#include "report/PreviewRun.h"
#include "report/TPrintEngine.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

namespace {
// The pages per job a run's worker starts with.
int RunBatchSize()
{
    // Builds an engine on an empty report only to read its default BatchSize, so the preview
    // divides sheets into jobs by the engine's own number and not by a copy of it.
    PrintReport report;
    TQuickRep quickRep(report);
    return TPrintEngine(quickRep, 0, 0).BatchSize;
}
} // namespace

TSheetCommands::TSheetCommands(TMainForm* form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("SheetCommands"));
    Preview_Action = form->Print_Menu->addAction(QStringLiteral("Просмотр ..."));
    Preview_Action->setObjectName(QStringLiteral("Preview_Action"));
    connect(Preview_Action, &QAction::triggered, this, [this] { ShowPreview(); });
    // The page table is in use while a run prints.
    connect(form->Print_Menu, &QMenu::aboutToShow, this,
        [this] { Preview_Action->setEnabled(!m_form->PrintRunActive()); });
}

std::unique_ptr<PreviewRun> TSheetCommands::ComposeRun() const
{
    // Taken at the moment of the call, as are the panel's values below; later edits show in a
    // preview only after it is composed again.
    const PageLayout layout = m_form->Zalt_QuickRep->Snapshot();
    return std::make_unique<PreviewRun>(layout,
        m_form->Zalt_QuickRep->PrinterSettings.PrinterListIndex,
        m_form->PageCount_sSpinEdit->Value(), m_form->CopyCount_sSpinEdit->Value(),
        m_form->ReverseMode_CheckBox->isChecked(),
        m_form->SingleTaskPrinting_CheckBox->isChecked(), RunBatchSize());
}

TSheetPreview_Form* TSheetCommands::ShowPreview()
{
    // The menu item is disabled during a run as well, but this method is public and can be called
    // without the menu.
    if (m_form->PrintRunActive())
        return nullptr;
    // Created on first use and then reused. The QPointer turns null if the window is destroyed,
    // and the next call makes a new one.
    if (!m_preview) {
        m_preview = new TSheetPreview_Form([this] { return ComposeRun(); }, m_form);
        connect(m_preview, &TSheetPreview_Form::TrialJobHandedOver, this,
            [this](const JobRecord& record) { m_form->JobsCommand->RecordTrial(record); });
    }
    // When composing fails, a window already open keeps its former run, and a new one stays hidden
    // until a later call succeeds.
    if (!m_preview->Compose())
        return nullptr;
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
    return m_preview;
}
