#include "app/gui/TAbout_Form.h"
#include "app/gui/TApplication.h"
#include "app/gui/TMainForm.h"
#include "app/gui/TPreview_Form.h"

#include "editor/Exceptions.h"

#include <exception>

int main(int argc, char* argv[])
{
    TApplication app(argc, argv);
    try {
        TApplication::SetTitle(QStringLiteral("Zifferon"));
        // The print form's report refers to the main window's page table,
        // so the forms come in this order.
        MainForm = new TMainForm;
        About_Form = new TAbout_Form(MainForm);
        Preview_Form = new TPreview_Form(MainForm);
        MainForm->show();
        TApplication::exec();
    } catch (const Exception& e) {
        TApplication::ShowException(e.message());
    } catch (const std::exception& e) {
        TApplication::ShowException(QString::fromUtf8(e.what()));
    }
    delete Preview_Form;
    Preview_Form = nullptr;
    delete MainForm; // owns the About box
    About_Form = nullptr;
    return 0;
}
