#pragma once

#include <QAccessibleWidget>

class TcxLabel;

// A numbering element as assistive tools meet it: an item of the page that
// can be selected, named by its value and position («000100, X 40, Y 30»).
class TcxLabelAccessible : public QAccessibleWidget
{
public:
    explicit TcxLabelAccessible(TcxLabel* element);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // The interface for an element, for QAccessible's factory list.
    static QAccessibleInterface* Create(const QString& className, QObject* object);
    static QString Name(const TcxLabel* element);

private:
    TcxLabel* element() const;
};
