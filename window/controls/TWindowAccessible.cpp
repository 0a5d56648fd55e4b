#include "window/controls/TWindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

QAccessibleInterface* TWindowAccessible::Create(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Only for the class itself: Qt's own widgets keep their interfaces.
    if (!widget || !widget->isWindow()
        || className != QLatin1String(widget->metaObject()->className())
        || widget->metaObject()->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    // The name is the window's title, as QAccessibleWidget gives a window.
    return new QAccessibleWidget(widget, QAccessible::Window);
}
