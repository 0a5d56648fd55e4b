#pragma once

#include <QGroupBox>

// A group box drawn in the classic way: an etched frame whose top line runs
// through the middle of the title. The controls inside are placed for that
// frame, so the line must stay clear of their top row whatever the style.
class TGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr);

    // The frame's outer rectangle; its top edge is the frame line.
    QRect FrameRect() const;
    // Where the title is drawn, its background covering the line.
    QRect TitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
