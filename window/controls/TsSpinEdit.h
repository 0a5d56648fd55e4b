#pragma once

#include "window/controls/TsSpinEditBase.h"

// Integer spin box. Value() reads the typed text without clamping.
class TsSpinEdit : public TsSpinEditBase
{
    Q_OBJECT
    // Read by assistive tools through the spin box's value interface; they
    // change the value only as the user does, by typing or stepping.
    Q_PROPERTY(int value READ Value)
    Q_PROPERTY(int minimum READ MinValue)
    Q_PROPERTY(int maximum READ MaxValue)
    Q_PROPERTY(int stepSize READ Increment)
public:
    explicit TsSpinEdit(QWidget* parent = nullptr);

    // The typed text; MinValue() when it is empty or not a whole number.
    int Value() const;
    // Shows the value clamped to the limits when they differ.
    void SetValue(int value);

    int MinValue() const { return m_minValue; }
    int MaxValue() const { return m_maxValue; }
    // The limits are stored only; the shown text is not clamped again.
    void SetMinValue(int value) { m_minValue = value; }
    void SetMaxValue(int value) { m_maxValue = value; }

    int Increment() const { return m_increment; }
    void SetIncrement(int value) { m_increment = value; }

    int CheckValue(int value) const;

protected:
    void Step(int steps) override;
    void ClampOnExit() override;

private:
    int m_minValue = 0;
    int m_maxValue = 0;
    int m_increment = 1;
};
