#include "window/controls/TGroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {
// The title starts this far in from the frame's left edge.
constexpr int kTitleIndent = 8;
} // namespace

TGroupBox::TGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
}

QRect TGroupBox::FrameRect() const
{
    // Half the title's height down, so the title sits on the line.
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect TGroupBox::TitleRect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    const int width = qMin(metrics.horizontalAdvance(title()), this->width() - 2 * kTitleIndent);
    return QRect(kTitleIndent, 0, qMax(width, 0), metrics.height());
}

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An etched line: a dark one with a light one just inside it.
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
    const QRect titleRect = TitleRect();
    if (titleRect.isEmpty())
        return;
    // The title's own spaces leave a gap in the line on either side.
    painter.fillRect(titleRect, palette().window());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}
