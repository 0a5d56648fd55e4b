#include "app/WindowArguments.h"
#include "layout_files/NativeFileName.h"
#include "model/Exceptions.h"
#include "report/AllocatorTuning.h"
#include "window/StandardDialogTranslations.h"
#include "window/TApplication.h"
#include "window/main_form/TMainForm.h"

#include <QIcon>
#include <cstdio>
#include <exception>

namespace {
void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

int main(int argc, char* argv[])
{
    // Help, the version and mistakes are answered before Qt wants a display.
    WindowArguments arguments = WindowArguments::Parse(argc, argv);
    switch (arguments.action) {
    case WindowArguments::Action::Help:
        write(stdout, WindowArguments::Usage());
        return 0;
    case WindowArguments::Action::Version:
        write(stdout, QStringLiteral("zifferon " ZIFFERON_VERSION "\n"));
        return 0;
    case WindowArguments::Action::UsageError:
        write(stderr, arguments.UsageErrorLine());
        return 2;
    case WindowArguments::Action::Run:
        break;
    }

    RaiseAllocatorThresholds();
    // Qt sees only its own options: a file named like one of them stays ours.
    int qtArgc = static_cast<int>(arguments.qtArguments.size());
    arguments.qtArguments.push_back(nullptr);
    TApplication app(qtArgc, arguments.qtArguments.data());
    // Without Qt's Russian catalogue the standard dialogs simply stay English.
    InstallStandardDialogTranslations();
    // Desktops match the window to its installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zifferon"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zifferon")));
    try {
        TApplication::SetTitle(QStringLiteral("Zifferon"));
        TApplication::CreateForms();
        MainForm->show();
        if (arguments.file)
            MainForm->OpenLayoutFileSoon(DecodeFileName(*arguments.file));
        TApplication::exec();
    } catch (const Exception& e) {
        TApplication::ShowException(e.message());
    } catch (const std::exception& e) {
        TApplication::ShowException(QString::fromUtf8(e.what()));
    }
    TApplication::FreeForms();
    return 0;
}
