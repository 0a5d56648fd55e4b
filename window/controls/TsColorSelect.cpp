/*
 * Keeps one colour and mirrors it in the button's icon and accessible name. Both setters end in
 * UpdateSwatch, and the dialog goes through SetColorValue, so picture and spoken name follow the
 * stored colour together.
 */
#include "window/controls/TsColorSelect.h"

#include <QColorDialog>
#include <QPixmap>

#include <array>
#include <utility>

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

void TsColorSelect::SetAccessibleCaption(const QString& caption)
{
    m_caption = caption;
    UpdateSwatch();
}

QString TsColorSelect::ColorName(TColor color)
{
    // Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB:
    // 0x0000FF is red and 0xFF0000 is blue.
    static const std::array<std::pair<TColor, const char*>, 16> kBasic{{
        {0x000000, "чёрный"},
        {0x000080, "тёмно-красный"},
        {0x008000, "зелёный"},
        {0x008080, "оливковый"},
        {0x800000, "тёмно-синий"},
        {0x800080, "фиолетовый"},
        {0x808000, "сине-зелёный"},
        {0x808080, "серый"},
        {0xC0C0C0, "серебристый"},
        {0x0000FF, "красный"},
        {0x00FF00, "ярко-зелёный"},
        {0x00FFFF, "жёлтый"},
        {0xFF0000, "синий"},
        {0xFF00FF, "пурпурный"},
        {0xFFFF00, "голубой"},
        {0xFFFFFF, "белый"},
    }};
    for (const auto& [value, name] : kBasic) {
        // Only an exact match gets a name; 0x0000FE, one step from red, is told by its parts as
        // 254, 0, 0.
        if (value == color)
            return QString::fromUtf8(name);
    }
    const QColor c = ColorToQColor(color);
    return QStringLiteral("красный %1, зелёный %2, синий %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

void TsColorSelect::ChooseColor()
{
    QColorDialog dialog(ColorToQColor(m_color), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    // Our own dialog, so it looks the same everywhere and tests can answer it.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The colour is stored before the signal goes out, so a handler that calls ColorValue() gets
    // the new one. Accepting the same colour again still emits.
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
    // With an empty caption the accessible name is left as it was.
    if (!m_caption.isEmpty())
        setAccessibleName(QStringLiteral("%1: %2").arg(m_caption, ColorName(m_color)));
}
