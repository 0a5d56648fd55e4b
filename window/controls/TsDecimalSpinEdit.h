#pragma once

#include "window/controls/TsSpinEditBase.h"

// Decimal spin box; the program uses it with no decimals and a step of 1.
class TsDecimalSpinEdit : public TsSpinEditBase
{
    Q_OBJECT
    // Read by assistive tools through the spin box's value interface.
    Q_PROPERTY(double value READ Value)
    Q_PROPERTY(double minimum READ MinValue)
    Q_PROPERTY(double maximum READ MaxValue)
    Q_PROPERTY(double stepSize READ Increment)
public:
    explicit TsDecimalSpinEdit(QWidget* parent = nullptr);

    // The typed text; MinValue() when it is empty or not a number.
    double Value() const;
    // Shows the value clamped to the limits when they differ.
    void SetValue(double value);

    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    // The limits are stored only; the shown text is not clamped again.
    void SetMinValue(double value) { m_minValue = value; }
    void SetMaxValue(double value) { m_maxValue = value; }

    int DecimalPlaces() const { return m_decimalPlaces; }
    void SetDecimalPlaces(int value) { m_decimalPlaces = value; }
    double Increment() const { return m_increment; }
    void SetIncrement(double value) { m_increment = value; }

    double CheckValue(double value) const;

protected:
    void Step(int steps) override;
    void ClampOnExit() override;
    bool AcceptsPoint() const override { return m_decimalPlaces > 0; }

private:
    double m_minValue = 0;
    double m_maxValue = 0;
    int m_decimalPlaces = 0;
    double m_increment = 1;
};
