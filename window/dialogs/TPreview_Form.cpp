#include "window/dialogs/TPreview_Form.h"

#include "window/main_form/TMainForm.h"

TPreview_Form* Preview_Form = nullptr;

TPreview_Form::TPreview_Form(TMainForm* mainForm, QWidget* parent)
    : QWidget(parent)
    , m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("Preview_Form"));
    setWindowTitle(QStringLiteral("Preview_Form"));
    resize(824, 458);
    setAttribute(Qt::WA_DontShowOnScreen);
    QuickRep.DataSet = mainForm ? &mainForm->Data_ClientDataSet : nullptr;
}

TPreview_Form::~TPreview_Form()
{
    // A worker still printing this report must be gone before the report is.
    if (m_mainForm)
        m_mainForm->AbandonPrintRun();
    if (Preview_Form == this)
        Preview_Form = nullptr;
}
