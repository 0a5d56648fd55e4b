/*
 * Builds a small read-only dialog with a version line and a scrolling text. The widgets are
 * children of the form and are deleted with it. The constructor does not set the global pointer,
 * but the destructor clears it.
 */
#include "window/dialogs/TAbout_Form.h"

#include <QLabel>
#include <QPlainTextEdit>

TAbout_Form* About_Form = nullptr;

// CustomizeWindowHint drops the default title bar set, so each wanted button is listed; maximize
// is left out.
TAbout_Form::TAbout_Form(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("About_Form"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(277, 149);
    setSizeGripEnabled(false);
    move(466, 360);

    Version_Label = new QLabel(QStringLiteral("Версия ПО:  1.3.0"), this);
    Version_Label->setObjectName(QStringLiteral("Version_Label"));
    Version_Label->move(8, 0);
    Version_Label->adjustSize();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Placed by hand without a layout: 2 + 274 and 48 + 100 end one pixel inside the fixed 277 by
    // 149.
    Memo1->setGeometry(2, 48, 274, 100);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(QStringLiteral("Данное утилита предназначена для нумерации \n"
                                       "бланков \n"
                                       "при помощи принтера"));
}

TAbout_Form::~TAbout_Form()
{
    // Destroying another instance must not clear the pointer to this one.
    if (About_Form == this)
        About_Form = nullptr;
}
