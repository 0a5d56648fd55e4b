/*
 * Whole-number counterpart of the decimal box: the shown text is the only store of the value, and
 * both stepping and the clamp on exit go through SetValue.
 */
#include "window/controls/TsSpinEdit.h"

#include <QLineEdit>

#include <algorithm>

TsSpinEdit::TsSpinEdit(QWidget* parent)
    : TsSpinEditBase(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
}

int TsSpinEdit::Value() const
{
    bool ok = false;
    const QString text = Text();
    const int value = text.toInt(&ok);
    return ok ? value : m_minValue;
}

int TsSpinEdit::CheckValue(int value) const
{
    // Equal limits mean "no limits".
    if (m_maxValue != m_minValue)
        return std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    return value;
}

void TsSpinEdit::SetValue(int value)
{
    ShowText(QString::number(CheckValue(value)));
}

void TsSpinEdit::Step(int steps)
{
    // Summed in 64 bits, since a step up from 2147483647 would overflow an int; the result is then
    // held at INT_MAX.
    const qint64 next = qint64(Value()) + qint64(steps) * m_increment;
    SetValue(int(std::clamp<qint64>(next, INT_MIN, INT_MAX)));
}

void TsSpinEdit::ClampOnExit()
{
    const int value = Value();
    if (CheckValue(value) != value)
        SetValue(value);
}
