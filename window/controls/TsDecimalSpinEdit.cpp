/*
 * Reads, steps and clamps a decimal number whose only store is the shown text. Every value set by
 * code passes through CheckValue and rounding before ShowText, while typed text stays as it is
 * until the focus leaves.
 */
#include "window/controls/TsDecimalSpinEdit.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

TsDecimalSpinEdit::TsDecimalSpinEdit(QWidget* parent)
    : TsSpinEditBase(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
}

double TsDecimalSpinEdit::Value() const
{
    QString text = Text();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : m_minValue;
}

double TsDecimalSpinEdit::CheckValue(double value) const
{
    // Equal limits mean "no limits".
    if (m_maxValue != m_minValue)
        return std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    return value;
}

void TsDecimalSpinEdit::SetValue(double value)
{
    // Halves round away from zero, as people write them (12.5 shows 13).
    const int places = std::max(0, m_decimalPlaces);
    // With two places 0.125 becomes 12.5, rounds to 13 and shows as 0.13.
    const double scale = std::pow(10.0, places);
    ShowText(QString::number(std::round(CheckValue(value) * scale) / scale, 'f', places));
}

void TsDecimalSpinEdit::Step(int steps)
{
    SetValue(Value() + steps * m_increment);
}

void TsDecimalSpinEdit::ClampOnExit()
{
    // An empty box reads as the minimum, which passes the check, so it stays empty.
    const double value = Value();
    if (CheckValue(value) != value)
        SetValue(value);
}
