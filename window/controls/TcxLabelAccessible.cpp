/*
 * Supplies the name, role and state of a page element to assistive tools. Name and state are read
 * from the label and its page on each query, so nothing here can go stale. Name is static because
 * the label also builds its announcements from it and compares the result with the last one sent.
 */
#include "window/controls/TcxLabelAccessible.h"

#include "window/controls/TQuickRepPage.h"
#include "window/controls/TcxLabel.h"

TcxLabelAccessible::TcxLabelAccessible(TcxLabel* element)
    : QAccessibleWidget(element, QAccessible::ListItem)
{
}

TcxLabel* TcxLabelAccessible::element() const
{
    // The cast holds because the constructor takes nothing but a TcxLabel.
    return static_cast<TcxLabel*>(widget());
}

QString TcxLabelAccessible::Name(const TcxLabel* element)
{
    // A symbol says what it is before its value: «Штрихкод QR 000100».
    const QString value = element->Symbol() == Symbology::None
        ? element->Caption()
        : element->Font().Name + QLatin1Char(' ') + element->Caption();
    return QStringLiteral("%1, X %2, Y %3")
        .arg(value)
        .arg(element->Left())
        .arg(element->Top());
}

QString TcxLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return Name(element());
    return QAccessibleWidget::text(t);
}

QAccessible::State TcxLabelAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // The page takes the keys and works on its selected element.
    const auto* page = qobject_cast<const TQuickRepPage*>(element()->parentWidget());
    s.selectable = true;
    s.focusable = true;
    s.selected = page && page->CurrentElement() == element();
    // The label refuses focus, so the page's focus counts as that of its selected element. Without
    // a page, selected is false and the null pointer is not followed.
    s.focused = s.selected && page->hasFocus();
    return s;
}

QAccessibleInterface* TcxLabelAccessible::Create(const QString& className, QObject* object)
{
    if (className == QLatin1String("TcxLabel") && object && object->isWidgetType())
        return new TcxLabelAccessible(static_cast<TcxLabel*>(object));
    return nullptr;
}
