#include "window/controls/TcxLabel.h"

#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabelAccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

TcxLabel::TcxLabel(QWidget* parent)
    : QLabel(parent)
{
    // Elements never take the focus: typing goes to the panel boxes.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // Own roles: the view around the page paints with another one.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setTextFormat(Qt::PlainText);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    applyFont();
}

void TcxLabel::SetElement(const LayoutElement& element)
{
    m_element = element;
    move(m_element.Left, m_element.Top);
    setText(m_element.Caption);
    applyFont();
    nameChanged();
}

void TcxLabel::SetLeft(int left)
{
    m_element.Left = left;
    move(left, m_element.Top);
    nameChanged();
}

void TcxLabel::SetTop(int top)
{
    m_element.Top = top;
    move(m_element.Left, top);
    nameChanged();
}

void TcxLabel::SetCaption(const QString& caption)
{
    m_element.Caption = caption;
    setText(caption);
    adjustSize();
    nameChanged();
}

void TcxLabel::SetFontName(const QString& name)
{
    m_element.ParentFont = false;
    m_element.Font.Name = name;
    applyFont();
}

void TcxLabel::SetFontSize(int points)
{
    m_element.ParentFont = false;
    m_element.Font.SetSize(points);
    applyFont();
}

void TcxLabel::SetFontColor(TColor color)
{
    m_element.ParentFont = false;
    m_element.Font.Color = color;
    applyFont();
}

void TcxLabel::SetStyleColor(TColor color)
{
    m_element.StyleColorAssigned = true;
    m_element.StyleColor = color;
}

void TcxLabel::nameChanged()
{
    if (!QAccessible::isActive())
        return;
    // A move sets Left and then Top: one announcement of the new name.
    const QString name = TcxLabelAccessible::Name(this);
    if (name == m_announcedName)
        return;
    m_announcedName = name;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TcxLabel::applyFont()
{
    setFont(m_element.Font.ToQFont());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorToQColor(m_element.Font.Color));
    setPalette(pal);
    adjustSize();
}

void TcxLabel::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) {
        const QPoint p = event->position().toPoint();
        OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
    }
}

void TcxLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release over the element clicks it, then the release itself is
    // reported. Either handler may change the page, so check we still exist.
    QPointer<TcxLabel> self(this);
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(p) && OnClick)
        OnClick(this);
    if (self && OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TcxLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint p = event->position().toPoint();
        OnMouseMove(this, event->buttons() & Qt::LeftButton ? Qt::LeftButton : Qt::NoButton,
            event->modifiers(), p.x(), p.y());
    }
}

void TcxLabel::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() rather than exec(): the menu's command may delete this element,
    // which must not happen while we are still inside its event handler.
    if (PopupMenu)
        PopupMenu->popup(event->globalPos());
    event->accept();
}

void TcxLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // The selection frame stays first among the page's children, so it lies
    // beneath the elements; each element draws the part of it that it covers.
    const auto* page = qobject_cast<const TQuickRepPage*>(parentWidget());
    if (TSelectionShape* shape = page ? page->SelectionShape() : nullptr) {
        if (shape->isVisible() && shape->geometry().intersects(geometry())) {
            QPainter painter(this);
            painter.translate(shape->pos() - pos());
            shape->PaintFrame(painter);
        }
    }
}
