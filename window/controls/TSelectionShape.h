#pragma once

#include <QWidget>

class QPainter;

// The dashed selection frame around the selected element. It is a child of
// the page but never an element, so it is neither saved nor printed.
class TSelectionShape : public QWidget
{
    Q_OBJECT

public:
    explicit TSelectionShape(QWidget* parent = nullptr);

    // Draws the frame with its top-left corner at the painter's origin.
    void PaintFrame(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The elements above the frame draw the part they cover, so they must
    // repaint wherever the frame was and is now.
    void repaintCoveringSiblings(const QRect& area);
};
