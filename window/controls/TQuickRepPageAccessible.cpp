/*
 * Reports the page's current element as the focused child, although the keyboard focus in Qt stays
 * on the page widget. The answer is worked out from the page at each call.
 */
#include "window/controls/TQuickRepPageAccessible.h"

#include "window/controls/TQuickRepPage.h"
#include "window/controls/TcxLabel.h"

TQuickRepPageAccessible::TQuickRepPageAccessible(TQuickRepPage* page)
    : QAccessibleWidget(page, QAccessible::List)
{
}

TQuickRepPage* TQuickRepPageAccessible::page() const
{
    return static_cast<TQuickRepPage*>(widget());
}

QAccessibleInterface* TQuickRepPageAccessible::focusChild() const
{
    // An element can stay current after the page loses the focus, so both are tested.
    if (TcxLabel* current = page()->CurrentElement(); current && page()->hasFocus())
        return QAccessible::queryAccessibleInterface(current);
    return QAccessibleWidget::focusChild();
}

QAccessibleInterface* TQuickRepPageAccessible::Create(const QString& className, QObject* object)
{
    if (className == QLatin1String("TQuickRepPage") && object && object->isWidgetType())
        return new TQuickRepPageAccessible(static_cast<TQuickRepPage*>(object));
    return nullptr;
}
