#pragma once

#include "window/dialogs/TSheetPreview_Form.h"

#include <QObject>
#include <QPointer>

#include <memory>

class PreviewRun;
class QAction;
class TMainForm;

// The commands of the "Печать" menu that look at a run before it prints:
// the preview window with its trial sheet.
class TSheetCommands : public QObject
{
    Q_OBJECT

public:
    explicit TSheetCommands(TMainForm* form);

    QAction* Preview_Action = nullptr; // "Просмотр ..."

    // The run as Start would compose it now, in a copy of its own.
    std::unique_ptr<PreviewRun> ComposeRun() const;
    // The preview window, composed afresh and shown; null when composing failed.
    TSheetPreview_Form* ShowPreview();
    TSheetPreview_Form* Preview() const { return m_preview; }

private:
    TMainForm* m_form;
    QPointer<TSheetPreview_Form> m_preview;
};
