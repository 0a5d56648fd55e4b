#include "window/TApplication.h"

#include "window/dialogs/TAbout_Form.h"
#include "window/main_form/TMainForm.h"
#include "window/dialogs/TPreview_Form.h"
#include "window/controls/TPlainMessageBox.h"
#include "model/Exceptions.h"
#include "model/OneLine.h"

#include <exception>

std::function<void(const QString&)> TApplication::ExceptionHook;

namespace {
QString& TitleText()
{
    static QString title = QStringLiteral("Zifferon");
    return title;
}
} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    SetTitle(Title());
}

QString TApplication::Title()
{
    return TitleText();
}

void TApplication::SetTitle(const QString& title)
{
    TitleText() = title;
    // Only the application name: a display name would be appended to every
    // window caption by some window systems.
    QCoreApplication::setApplicationName(title);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // An exception ends the action under way, never the program.
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        ShowException(e.message());
    } catch (const std::exception& e) {
        ShowException(QString::fromUtf8(e.what()));
    }
    // The event reached its handler, which failed: it goes to nobody else.
    event->accept();
    return true;
}

void TApplication::ShowException(const QString& message)
{
    if (ExceptionHook) {
        // What the box would show.
        ExceptionHook(OneLine(ErrorBoxText(message)));
        return;
    }
    ShowErrorBox(message);
}

void TApplication::ShowErrorBox(const QString& message)
{
    // Messages carry file names and what printers say: shown as plain text.
    TPlainMessageBox box(QMessageBox::Critical, Title(), { ErrorBoxText(message) }, QMessageBox::Ok,
        QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void TApplication::CreateForms()
{
    // The print form's report refers to the main window's page table.
    MainForm = new TMainForm;
    About_Form = new TAbout_Form(MainForm);
    Preview_Form = new TPreview_Form(MainForm);
}

void TApplication::FreeForms()
{
    // The print form first: its end waits for a print run still using the
    // main window's page table.
    delete Preview_Form;
    delete MainForm; // owns the About box
}

bool TApplication::ShowingFailure(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const Exception& e) {
        ShowException(e.message());
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
