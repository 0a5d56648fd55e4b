#pragma once

#include <QColor>
#include <QtGlobal>

// A colour as layout files store it: 00BBGGRR for plain colours, 80000000 plus
// an index for the desktop's system colours.
using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

QColor ColorToQColor(TColor color);
TColor ColorFromQColor(const QColor& color);
