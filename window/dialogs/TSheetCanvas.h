#pragma once

#include <QWidget>

class PreviewRun;

// One sheet of a composed run on screen: white paper with a thin shadow,
// fitted into the widget or at its real size (100 %), and on it the values
// painted by the run itself. Nothing but the shown sheet is drawn.
class TSheetCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit TSheetCanvas(QWidget* parent = nullptr);

    void SetRun(const PreviewRun* run, int sheet);
    int Sheet() const { return m_sheet; }

    // Fit to the widget (the default) or one millimetre of paper to one
    // millimetre of screen; at full size the widget takes the paper's size.
    void SetFullSize(bool fullSize);
    bool FullSize() const { return m_fullSize; }

    // Where the paper lies, in widget pixels.
    QRectF SheetRect() const;

    static constexpr int Margin = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF sheetSizeMm() const;
    double pixelsPerMm() const;

    const PreviewRun* m_run = nullptr;
    int m_sheet = 0;
    bool m_fullSize = false;
};
