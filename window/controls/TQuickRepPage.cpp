#include "window/controls/TQuickRepPage.h"

#include "window/controls/TQuickRepPageAccessible.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TcxLabelAccessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <mutex>

TQuickRepPage::TQuickRepPage(QWidget* parent)
    : QWidget(parent)
{
    // Before anything asks for the page's interface.
    static std::once_flag factories;
    std::call_once(factories, [] {
        QAccessible::installFactory(&TQuickRepPageAccessible::Create);
        QAccessible::installFactory(&TcxLabelAccessible::Create);
    });
    setObjectName(QStringLiteral("Zalt_QuickRep"));
    setAutoFillBackground(true);
    // Own roles: the view around the page paints with another one.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_shape = new TSelectionShape(this);
    m_shape->setObjectName(QStringLiteral("Selection_Shape"));
    m_shape->hide();
    syncSize();

    // Reached by Tab only: a click on the page leaves the focus where it
    // was, so a coordinate box keeps it while an element is dragged.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Страница"));
}

TcxLabel* TQuickRepPage::CurrentElement() const
{
    return m_current;
}

void TQuickRepPage::SetCurrentElement(TcxLabel* element)
{
    if (m_current == element)
        return;
    m_current = element;
    if (hasFocus())
        announceFocus();
}

bool TQuickRepPage::event(QEvent* event)
{
    // Ahead of QWidget's own handling, which would spend Tab on moving the
    // focus on.
    if (event->type() == QEvent::KeyPress && OnKeyPress && OnKeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::event(event);
}

void TQuickRepPage::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // After the focus event Qt itself sends for the page.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && m_current)
            announceFocus();
    });
}

bool TQuickRepPage::focusNextPrevChild(bool next)
{
    // The scroll box around the page would bring the page back into view as
    // the focus leaves it; the view stays where the user left it.
    QAbstractScrollArea* view = nullptr;
    for (QWidget* w = parentWidget(); w && !view; w = w->parentWidget())
        view = qobject_cast<QAbstractScrollArea*>(w);
    if (!view)
        return QWidget::focusNextPrevChild(next);
    const int left = view->horizontalScrollBar()->value();
    const int top = view->verticalScrollBar()->value();
    const bool moved = QWidget::focusNextPrevChild(next);
    view->horizontalScrollBar()->setValue(left);
    view->verticalScrollBar()->setValue(top);
    return moved;
}

void TQuickRepPage::announceFocus()
{
    if (!QAccessible::isActive())
        return;
    QObject* focused = m_current ? static_cast<QObject*>(m_current.data()) : this;
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void TQuickRepPage::SetPage(const TQRPage& page)
{
    m_page = page;
    syncSize();
}

void TQuickRepPage::SetPaperSize(TQRPaperSize size)
{
    m_page.SetPaperSize(size);
    syncSize();
}

void TQuickRepPage::SetOrientation(TPrinterOrientation orientation)
{
    m_page.SetOrientation(orientation);
    syncSize();
}

void TQuickRepPage::SetPageWidth(double mm)
{
    m_page.SetWidth(mm);
    syncSize();
}

void TQuickRepPage::SetPageLength(double mm)
{
    m_page.SetLength(mm);
    syncSize();
}

void TQuickRepPage::syncSize()
{
    const QSize size(m_page.PixelWidth(), m_page.PixelHeight());
    if (size == this->size())
        return;
    resize(size);
    emit pixelSizeChanged();
}

int TQuickRepPage::ChildCount() const
{
    int count = 0;
    for (QObject* child : children()) {
        if (child->isWidgetType())
            ++count;
    }
    return count;
}

QList<TcxLabel*> TQuickRepPage::Elements() const
{
    QList<TcxLabel*> elements;
    for (QObject* child : children()) {
        if (auto* element = qobject_cast<TcxLabel*>(child))
            elements.append(element);
    }
    return elements;
}

TcxLabel* TQuickRepPage::AddElement(const LayoutElement& element)
{
    auto* label = new TcxLabel(this);
    label->SetElement(element);
    label->show();
    label->raise();
    return label;
}

void TQuickRepPage::RemoveElements()
{
    const QList<TcxLabel*> elements = Elements();
    for (TcxLabel* element : elements)
        delete element;
}

PageLayout TQuickRepPage::Snapshot() const
{
    PageLayout layout;
    layout.Page = m_page;
    layout.Stored = Stored;
    for (const TcxLabel* element : Elements())
        layout.Elements.push_back(element->Element());
    return layout;
}

void TQuickRepPage::ApplyLayout(const PageLayout& layout)
{
    RemoveElements();
    SetPage(layout.Page);
    Stored = layout.Stored;
    for (const LayoutElement& element : layout.Elements)
        AddElement(element);
}
