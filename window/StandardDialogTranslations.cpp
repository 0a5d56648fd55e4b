/*
 * Loads one Qt catalogue and installs it in the application object, which must already exist.
 */
#include "window/StandardDialogTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallStandardDialogTranslations(const QString& folder)
{
    const QString where
        = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // The window speaks Russian whatever the desktop's language.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // A failed load skips the install. After success the translator stays alive as the
    // application's child.
    if (!translator->load(QStringLiteral("qtbase_ru"), where)
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
