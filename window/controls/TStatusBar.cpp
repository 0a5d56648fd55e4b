#include "window/controls/TStatusBar.h"

#include "model/OneLine.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setFixedHeight(19);
    setSizeGripEnabled(true);
    for (int i = 0; i < PanelCount; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar_Panel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setContentsMargins(2, 0, 2, 0);
        // Print states carry queue names and what the scheduler said.
        m_panels[i]->setTextFormat(Qt::PlainText);
    }
    // Screen readers name the fields by what they hold; their texts are the
    // descriptions, so that each change is heard.
    m_panels[0]->setAccessibleName(QStringLiteral("Координаты"));
    m_panels[1]->setAccessibleName(QStringLiteral("Состояние печати"));
    m_panels[0]->setFixedWidth(200);
    addWidget(m_panels[0]);
    addWidget(m_panels[1], 1);
}

QString TStatusBar::PanelText(int index) const
{
    return Panel(index)->text();
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    QLabel* panel = Panel(index);
    const QString line = OneLine(text);
    panel->setText(line);
    // Sends the description change that announces the new text.
    if (panel->accessibleDescription() != line)
        panel->setAccessibleDescription(line);
}

QLabel* TStatusBar::Panel(int index) const
{
    Q_ASSERT(index >= 0 && index < PanelCount);
    return m_panels[index];
}
