#include "window/StandardDialogTranslations.h"
#include "window/TApplication.h"
#include "window/main_form/TMainForm.h"
#include "model/Exceptions.h"
#include "report/AllocatorTuning.h"

#include <QIcon>
#include <exception>

int main(int argc, char* argv[])
{
    RaiseAllocatorThresholds();
    TApplication app(argc, argv);
    // Without Qt's Russian catalogue the standard dialogs simply stay English.
    InstallStandardDialogTranslations();
    // Desktops match the window to its installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zifferon"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zifferon")));
    try {
        TApplication::SetTitle(QStringLiteral("Zifferon"));
        TApplication::CreateForms();
        MainForm->show();
        TApplication::exec();
    } catch (const Exception& e) {
        TApplication::ShowException(e.message());
    } catch (const std::exception& e) {
        TApplication::ShowException(QString::fromUtf8(e.what()));
    }
    TApplication::FreeForms();
    return 0;
}
