/*
 * Puts the start button back to its enabled state and start caption; the other handlers here do
 * nothing.
 */
#include "app/gui/TMainForm.h"

#include <QPushButton>

void TMainForm::FormShow()
{
}

void TMainForm::StartPause_ButtonClick()
{
}

void TMainForm::ComboBox1Change()
{
}

void TMainForm::PreparePrintData()
{
}

void TMainForm::ResetStartButton()
{
    StartPause_Button->setText(QStringLiteral("Старт"));
    StartPause_Button->setEnabled(true);
}
