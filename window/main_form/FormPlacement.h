#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// Controls sit at fixed positions inside their group box, as designed.
template <typename Control>
Control* PlaceControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// A text label sized to its text, its top-left corner at the given point.
inline QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}
