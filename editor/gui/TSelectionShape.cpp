/*
 * Draws a dashed black frame along the widget's edge, while mouse events pass through to what lies
 * beneath.
 */
#include "editor/gui/TSelectionShape.h"

#include <QPainter>
#include <QPen>

TSelectionShape::TSelectionShape(QWidget* parent)
    : QWidget(parent)
{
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
    // The outline reaches one pixel past the given size: a width of 100 ends at column 99.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void TSelectionShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter);
}
