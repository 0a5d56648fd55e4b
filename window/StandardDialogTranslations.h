#pragma once

#include <QString>

// Qt's own dialogs (file dialogs, colour dialog, message box buttons) take
// their texts from Qt's translations; these make them Russian like the rest
// of the window. Call before the first widget is created.
//
// Loads qtbase_ru from the folder (Qt's translations folder when empty) and
// installs it in the application. False, and Qt's English texts stay, when
// the catalogue is missing or unreadable.
bool InstallStandardDialogTranslations(const QString& folder = QString());
