#include "window/controls/TsColorSelect.h"

#include <QColorDialog>
#include <QPixmap>

TsColorSelect::TsColorSelect(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, &TsColorSelect::ChooseColor);
    UpdateSwatch();
}

void TsColorSelect::SetColorValue(TColor color)
{
    m_color = color;
    UpdateSwatch();
}

void TsColorSelect::ChooseColor()
{
    QColorDialog dialog(ColorToQColor(m_color), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    // Our own dialog, so it looks the same everywhere and tests can answer it.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetColorValue(ColorFromQColor(dialog.selectedColor()));
    Q_EMIT changed();
}

void TsColorSelect::UpdateSwatch()
{
    const QSize size(14, 14);
    QPixmap swatch(size);
    swatch.fill(ColorToQColor(m_color));
    setIcon(QIcon(swatch));
    setIconSize(size);
}
