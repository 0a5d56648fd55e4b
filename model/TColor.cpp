#include "model/TColor.h"

#include <QGuiApplication>
#include <QPalette>

QColor ColorToQColor(TColor color)
{
    if ((color & clSystemColor) != 0) {
        // System colours follow the desktop; the ones a label can meet map to
        // the palette, the rest to their classic look.
        switch (color & 0xFF) {
        case 5: return QColor(Qt::white);        // clWindow
        case 8: return QColor(Qt::black);        // clWindowText
        case 15: return QColor(0xF0, 0xF0, 0xF0); // clBtnFace
        case 18: return QColor(Qt::black);       // clBtnText
        default: return QColor(Qt::black);
        }
    }
    const quint32 bgr = static_cast<quint32>(color);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TColor ColorFromQColor(const QColor& color)
{
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}
