#include "window/dialogs/TFormImageCommand.h"
#include "window/main_form/TMainForm.h"
#include "window/dialogs/TPdfExportCommand.h"
#include "window/dialogs/TSheetCommands.h"
#include "window/controls/TQuickRepPage.h"

#include <QAction>
#include <QKeySequence>

namespace {
QAction* HiddenShortcut(TMainForm* form, const char* name, QKeyCombination key, QAction* item)
{
    auto* action = new QAction(form);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(QKeySequence(key));
    form->addAction(action);
    // Through the menu item itself: the same handler, the same checks.
    QObject::connect(action, &QAction::triggered, item, &QAction::trigger);
    return action;
}
} // namespace

void TMainForm::BuildKeyboardCommands()
{
    // Our own menus show their keys beside the items.
    SheetCommands->Preview_Action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PdfExportCommand->Export_Action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Reprint_Action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    FormImageCommand->Load_Action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));

    // The Файл menu stays as it is; its commands answer the desktop's keys.
    New_Shortcut = HiddenShortcut(this, "New_Shortcut", Qt::CTRL | Qt::Key_N, N3);
    Save_Shortcut = HiddenShortcut(this, "Save_Shortcut", Qt::CTRL | Qt::Key_S, N5);
    Open_Shortcut = HiddenShortcut(this, "Open_Shortcut", Qt::CTRL | Qt::Key_O, N6);

    Zalt_QuickRep->OnKeyPress = [this](QKeyEvent* event) { return PageKeyPress(event); };
}
