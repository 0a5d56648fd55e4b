/*
 * Paints one sheet of a run on a grey ground, in millimetres: pixelsPerMm gives one scale for both
 * the paper's rectangle and the painter, so the run's drawing always matches the paper. The
 * setters keep state and ask for a repaint. The run is borrowed, not owned, so its owner must call
 * SetRun with another run or null before a repaint can follow its destruction.
 */
#include "window/dialogs/TSheetCanvas.h"

#include "report/PreviewRun.h"

#include <QPainter>

namespace {
constexpr double kShadow = 3; // pixels, down and to the right
} // namespace

TSheetCanvas::TSheetCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SheetCanvas"));
    // Qt no longer clears the background, so paintEvent has to fill the whole widget, which its
    // first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSheetCanvas::SetRun(const PreviewRun* run, int sheet)
{
    m_run = run;
    m_sheet = sheet;
    SetFullSize(m_fullSize); // the paper may have changed size
    update();
}

void TSheetCanvas::SetFullSize(bool fullSize)
{
    m_fullSize = fullSize;
    if (fullSize) {
        const QSizeF mm = sheetSizeMm();
        const double scale = logicalDpiX() / 25.4;
        // Rounded up so the last part of a pixel is kept: at 96 dpi a sheet 210 mm wide is 793.7
        // pixels, which gives 794 + 24 = 818.
        setFixedSize(qCeil(mm.width() * scale) + 2 * Margin, qCeil(mm.height() * scale) + 2 * Margin);
    } else {
        // setFixedSize set both limits; without lifting them the canvas could not be fitted to its
        // room again.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    update();
}

QSizeF TSheetCanvas::sheetSizeMm() const
{
    return m_run ? m_run->SheetSizeMm() : QSizeF(210, 297);
}

double TSheetCanvas::pixelsPerMm() const
{
    const QSizeF mm = sheetSizeMm();
    // An empty paper size takes the screen scale too, which keeps the divisions below from
    // dividing by zero.
    if (m_fullSize || mm.isEmpty())
        return logicalDpiX() / 25.4;
    // A widget smaller than its margins gives a scale of 0, not a negative one that would turn the
    // sheet over.
    const double room = qMax(0, width() - 2 * Margin - int(kShadow));
    const double height = qMax(0, this->height() - 2 * Margin - int(kShadow));
    // The tighter direction decides, so the whole sheet fits undistorted. For 210 x 297 mm in 640
    // x 760 pixels, 613 / 210 = 2.92 and 733 / 297 = 2.47, so 2.47 is used.
    return qMin(room / mm.width(), height / mm.height());
}

QRectF TSheetCanvas::SheetRect() const
{
    const QSizeF mm = sheetSizeMm();
    const double scale = pixelsPerMm();
    const QSizeF size(mm.width() * scale, mm.height() * scale);
    // Centred when there is room, from the margin when there is not.
    const double x = qMax<double>(Margin, (width() - size.width()) / 2);
    const double y = qMax<double>(Margin, (height() - size.height()) / 2);
    return QRectF(QPointF(x, y), size);
}

void TSheetCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const QRectF paper = SheetRect();
    painter.fillRect(paper.translated(kShadow, kShadow), QColor(0, 0, 0, 90));
    painter.fillRect(paper, Qt::white);
    if (!m_run)
        return;
    // Set while the painter still works in pixels, as paper is. It keeps elements that reach over
    // the edge off the grey ground.
    painter.setClipRect(paper);
    painter.translate(paper.topLeft());
    const double scale = pixelsPerMm();
    painter.scale(scale, scale);
    m_run->Paint(painter, m_sheet);
}
