#pragma once

#include <QSpinBox>
#include <optional>

// A spin box for the program's own dialogs that shows what is typed and
// never acts on anything else. QSpinBox refuses a number above its maximum
// and keeps its old value() behind a number below its minimum, so the text
// and the value part ways. Here any whole number can be typed; Number() reads
// the text, and the dialog checks it against the limits and says why it
// refuses it. Neither Enter nor leaving the box puts the old value back
// while the text is no number within the limits, so a dialog's OK never
// acts on a number the operator no longer sees.
class TTypedSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit TTypedSpinBox(QWidget* parent = nullptr);

    // The whole number the box shows, whether within the limits or not;
    // none for an empty box.
    std::optional<int> Number() const;
    // The number shown, when it lies within the limits.
    std::optional<int> NumberWithinLimits() const;

    QValidator::State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    // Every change of the shown text, typed or set. QSpinBox::textChanged
    // stays silent for a text outside the limits.
    void shownTextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString digitsOf(const QString& text) const;
};
