#include "window/main_form/TMainForm.h"
#include "window/controls/TNamedComboBoxAccessible.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TWindowAccessible.h"
#include "window/controls/TsColorSelect.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <mutex>

namespace {
void Name(QWidget* control, const QString& name, const QString& unit = QString())
{
    control->setAccessibleName(name);
    if (!unit.isEmpty())
        control->setAccessibleDescription(unit);
}
} // namespace

void TMainForm::NameControls()
{
    static std::once_flag factory;
    std::call_once(factory, [] {
        QAccessible::installFactory(&TNamedComboBoxAccessible::Create);
        QAccessible::installFactory(&TWindowAccessible::Create);
    });

    // A screen reader would otherwise call each box after its group box and
    // each list after its current item: names as the captions beside them
    // read, the unit where one stands after the box.
    Name(PageSize_ComboBox, QStringLiteral("Размер бумаги"));
    Name(PageWidth_sDecimalSpinEdit, QStringLiteral("Ширина"), QStringLiteral("мм"));
    Name(PageHeight_sDecimalSpinEdit, QStringLiteral("Высота"), QStringLiteral("мм"));

    Name(Font_ComboBox, QStringLiteral("Шрифт"));
    Name(FontSize_sDecimalSpinEdit, QStringLiteral("Размер"));
    Name(StartVal_Edit, QStringLiteral("Стартовое значение"));
    sColorSelect->SetAccessibleCaption(QStringLiteral("Цвет"));
    Name(X_sSpinEdit, QStringLiteral("X"), QStringLiteral("pixel"));
    Name(Y_sSpinEdit, QStringLiteral("Y"), QStringLiteral("pixel"));

    Name(ComboBox1, QStringLiteral("Принтер"));
    Name(PageCount_sSpinEdit, QStringLiteral("Кол-во страниц"));
    Name(CopyCount_sSpinEdit, QStringLiteral("Кол-во копий"));

    // An interface made while a list was filled knew no name yet.
    for (QComboBox* combo : { PageSize_ComboBox, Font_ComboBox, ComboBox1 }) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
        if (iface && !dynamic_cast<TNamedComboBoxAccessible*>(iface))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }

    Zalt_QuickRep->setAccessibleDescription(QStringLiteral(
        "Tab, Shift+Tab: выбрать элемент; стрелки: сдвинуть на 1 pixel, с Shift на 10; "
        "Delete: удалить; Escape: снять выбор, ещё раз: уйти со страницы"));
}
