#pragma once

#include "model/PageLayout.h"

#include <QRectF>
#include <QSizeF>
#include <QTransform>

// An element's turn: Properties.Angle of the element class, in degrees
// counter-clockwise, kept with the other property lines so that files keep
// it where the class declares it and other installations read it as theirs.
int ElementAngle(const LayoutElement& element);
// 0 takes the line away, so an upright element is written as before.
void SetElementAngle(LayoutElement& element, int degrees);

// Maps a box of size (y down, top-left at 0, 0) turned by degrees counter-
// clockwise so that the turned box's bounding rectangle starts at (0, 0):
// the element's Left and Top stay the top-left corner of what it covers.
QTransform TurnedBox(QSizeF size, double degrees);
// The size of that bounding rectangle.
QSizeF TurnedSize(QSizeF size, double degrees);
