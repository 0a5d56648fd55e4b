#pragma once

#include <QAbstractSpinBox>

// What the two number boxes share: the shown text is ours alone. Qt's spin
// boxes clamp and reformat typed text; here the text stays exactly as typed,
// only digits get in, and clamping happens when a value is set or the focus
// leaves the box.
class TsSpinEditBase : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit TsSpinEditBase(QWidget* parent = nullptr);

    QString Text() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

Q_SIGNALS:
    void changed(); // every change of the shown text, by the user or by code
    void entered(); // got the focus
    void exited();  // lost the focus; comes before the clamp on leaving

protected:
    StepEnabled stepEnabled() const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Shows the text; raises changed() only when it differs from the shown one.
    void ShowText(const QString& text);

    virtual void Step(int steps) = 0;
    // Re-sets the value when it lies outside the limits.
    virtual void ClampOnExit() = 0;
    virtual bool AcceptsPoint() const { return false; }
};
