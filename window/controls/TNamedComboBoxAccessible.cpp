/*
 * Presents a non-editable QComboBox to assistive tools as a control with a separate value and its
 * item view as the single child. Create decides which combo boxes get this interface; the other
 * methods read the live widget at each call, so no state is kept here.
 */
#include "window/controls/TNamedComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

TNamedComboBoxAccessible::TNamedComboBoxAccessible(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{
}

QComboBox* TNamedComboBoxAccessible::combo() const
{
    return static_cast<QComboBox*>(widget());
}

QString TNamedComboBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return combo()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State TNamedComboBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    return s;
}

int TNamedComboBoxAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface* TNamedComboBoxAccessible::child(int index) const
{
    // The list of items, open or not.
    return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
}

int TNamedComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Must mirror child(): the view maps to 0, anything else, null included, to -1.
    return child && child->object() == combo()->view() ? 0 : -1;
}

QStringList TNamedComboBoxAccessible::actionNames() const
{
    return { showMenuAction(), pressAction() };
}

void TNamedComboBoxAccessible::doAction(const QString& actionName)
{
    if (actionName == showMenuAction() || actionName == pressAction())
        combo()->showPopup();
}

QAccessibleInterface* TNamedComboBoxAccessible::Create(const QString& className, QObject* object)
{
    if (className != QLatin1String("QComboBox"))
        return nullptr;
    auto* combo = qobject_cast<QComboBox*>(object);
    // Null leaves the object to other factories. Qt caches the interface it gets, so a name set
    // after the first query comes too late.
    if (!combo || combo->isEditable() || combo->accessibleName().isEmpty())
        return nullptr;
    return new TNamedComboBoxAccessible(combo);
}
