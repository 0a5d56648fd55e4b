/*
 * Edits a decimal number kept as text: reading parses the text, while setting and stepping clamp,
 * format and show it.
 */
#include "editor/gui/TsDecimalSpinEdit.h"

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
    // Text that is no finite number counts as the minimum, so a step starts from there.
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
    ShowText(QString::number(CheckValue(value), 'f', std::max(0, m_decimalPlaces)));
}

void TsDecimalSpinEdit::Step(int steps)
{
    SetValue(Value() + steps * m_increment);
}

void TsDecimalSpinEdit::ClampOnExit()
{
    const double value = Value();
    // Only an out-of-range value is rewritten; 1,5 within the limits keeps its comma.
    if (CheckValue(value) != value)
        SetValue(value);
}
