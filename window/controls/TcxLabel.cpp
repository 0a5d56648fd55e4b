#include "window/controls/TcxLabel.h"

#include "model/ElementTurn.h"
#include "model/ScreenMetrics.h"
#include "report/SheetPainter.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabelAccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QtMath>
#include <cmath>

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
    refreshSymbol();
    adjustSize();
    nameChanged();
}

void TcxLabel::SetFontName(const QString& name)
{
    m_element.ParentFont = false;
    m_element.Font.Name = name;
    applyFont();
    nameChanged(); // a symbol names itself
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

int TcxLabel::Angle() const
{
    return ElementAngle(m_element);
}

void TcxLabel::SetAngle(int degrees)
{
    SetElementAngle(m_element, degrees);
    updateGeometry();
    adjustSize();
    update();
}

void TcxLabel::refreshSymbol()
{
    // A value its symbology cannot carry shows as text until it is mended;
    // Start and the others say why.
    m_symbol = EncodeBarcode(Symbol(), m_element.Caption, m_element.Font.Size());
}

QSize TcxLabel::uprightSize() const
{
    if (m_symbol) {
        const QSizeF mm = m_symbol->SizeMm();
        const double perMm = ScreenPixelsPerInch() / 25.4;
        return QSize(qCeil(mm.width() * perMm), qCeil(mm.height() * perMm));
    }
    return QLabel::sizeHint();
}

QSize TcxLabel::sizeHint() const
{
    const int angle = Angle();
    if (!m_symbol && angle == 0)
        return QLabel::sizeHint();
    return TurnedSize(uprightSize(), angle).toSize();
}

QSize TcxLabel::minimumSizeHint() const
{
    if (!m_symbol && Angle() == 0)
        return QLabel::minimumSizeHint();
    return sizeHint();
}

void TcxLabel::applyFont()
{
    refreshSymbol();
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
    const int angle = Angle();
    if (m_symbol) {
        // The very shapes the sheet gets, at the page's scale.
        QPainter painter(this);
        SheetRun::Text colour;
        colour.Color = ColorToQColor(m_element.Font.Color);
        const double perMm = ScreenPixelsPerInch() / 25.4;
        SheetPainter::PaintSymbol(painter, *m_symbol, colour,
            TurnedBox(m_symbol->SizeMm(), angle) * QTransform::fromScale(perMm, perMm));
    } else if (angle != 0) {
        QPainter painter(this);
        const QSize upright = uprightSize();
        painter.setTransform(TurnedBox(upright, angle));
        painter.setFont(font());
        style()->drawItemText(&painter, QRect(QPoint(0, 0), upright),
            Qt::AlignLeft | Qt::AlignVCenter, palette(), true, text(), QPalette::WindowText);
    } else {
        QLabel::paintEvent(event);
    }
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
