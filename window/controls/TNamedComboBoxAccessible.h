#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

class QComboBox;

// A drop-down list given a name of its own. On this desktop Qt calls a list
// by its current item, which leaves "А4" or "Arial" without the caption
// beside it; here the name is the caption and the current item the value.
class TNamedComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit TNamedComboBoxAccessible(QComboBox* combo);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // For QAccessible's factory list: lists that carry an accessible name.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

private:
    QComboBox* combo() const;
};
