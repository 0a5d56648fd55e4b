/*
 * Paints a one-pixel dashed outline without a background and asks overlapping siblings to repaint
 * whenever it moves, resizes, appears or disappears.
 */
#include "window/controls/TSelectionShape.h"

#include <QMoveEvent>
#include <QPainter>
#include <QPen>

TSelectionShape::TSelectionShape(QWidget* parent)
    : QWidget(parent)
{
    // Clicks and drags go to the widget beneath, not to the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TSelectionShape::PaintFrame(QPainter& painter) const
{
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The outline lands one pixel beyond the given size: a frame 80 by 20 is drawn from 0 to 79
    // and 0 to 19.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void TSelectionShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter);
}

void TSelectionShape::repaintCoveringSiblings(const QRect& area)
{
    if (!parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        if (sibling && sibling != this && sibling->geometry().intersects(area))
            sibling->update();
    }
}

void TSelectionShape::moveEvent(QMoveEvent* event)
{
    // A move keeps the size, so the old position with the present size gives the area just left.
    repaintCoveringSiblings(QRect(event->oldPos(), size()));
    repaintCoveringSiblings(geometry());
}

void TSelectionShape::resizeEvent(QResizeEvent* event)
{
    repaintCoveringSiblings(QRect(pos(), event->oldSize()));
    repaintCoveringSiblings(geometry());
}

void TSelectionShape::showEvent(QShowEvent*)
{
    repaintCoveringSiblings(geometry());
}

void TSelectionShape::hideEvent(QHideEvent*)
{
    // Hiding leaves the geometry unchanged, so it still names the area to redraw.
    repaintCoveringSiblings(geometry());
}
