/*
 * Gives TMainForm three click handlers whose bodies do nothing.
 */
#include "app/gui/TMainForm.h"

void TMainForm::N3Click()
{
}

void TMainForm::N5Click()
{
}

void TMainForm::N6Click()
{
}
