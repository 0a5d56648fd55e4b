#pragma once

#include <QStatusBar>

class QLabel;

// The status bar with its two text panels: panel 0 of fixed width for the
// pointer position, panel 1 running on to the right end for print progress.
class TStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    static constexpr int PanelCount = 2;

    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    QLabel* Panel(int index) const;

private:
    QLabel* m_panels[PanelCount] = {};
};
