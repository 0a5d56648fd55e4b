/*
 * Stores an element's angle as a property line in Extra and computes the transform and size of a
 * turned box.
 */
#include "model/ElementTurn.h"

#include <algorithm>

namespace {
const QString kAngle = QStringLiteral("Properties.Angle");
}

int ElementAngle(const LayoutElement& element)
{
    for (const LayoutProperty& line : element.Extra) {
        // A line of another kind, such as a Float, is passed over and the angle reads as 0.
        if (line.path == kAngle && line.value.kind == LayoutValue::Kind::Integer)
            return static_cast<int>(line.value.integer);
    }
    return 0;
}

void SetElementAngle(LayoutElement& element, int degrees)
{
    // Removing every old line first leaves one at most.
    std::erase_if(element.Extra, [](const LayoutProperty& line) { return line.path == kAngle; });
    if (degrees != 0)
        element.Extra.push_back({ kAngle, LayoutValue::fromInteger(degrees), 0 });
}

QTransform TurnedBox(QSizeF size, double degrees)
{
    // Qt turns clockwise on a y-down surface; a whole quarter is exact.
    QTransform turn;
    turn.rotate(-degrees);
    const QRectF covered = turn.mapRect(QRectF(QPointF(0, 0), size));
    // The turn applies first, then the shift: 100 by 20 at 90 degrees covers top -100, so it moves
    // down 100.
    return turn * QTransform::fromTranslate(-covered.left(), -covered.top());
}

QSizeF TurnedSize(QSizeF size, double degrees)
{
    QTransform turn;
    turn.rotate(-degrees);
    return turn.mapRect(QRectF(QPointF(0, 0), size)).size();
}
