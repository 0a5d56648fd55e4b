#pragma once

#include <QAccessibleWidget>

class TQuickRepPage;

// The page as assistive tools meet it: a list of the elements on it, whose
// selected element has the focus while the page has it.
class TQuickRepPageAccessible : public QAccessibleWidget
{
public:
    explicit TQuickRepPageAccessible(TQuickRepPage* page);

    QAccessibleInterface* focusChild() const override;

    // The interface for the page, for QAccessible's factory list.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

private:
    TQuickRepPage* page() const;
};
