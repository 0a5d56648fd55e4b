#pragma once

#include <QDoubleSpinBox>
#include <optional>

// TTypedSpinBox for decimals: the box shows what is typed and a dialog acts
// on that alone. Any number of the box's decimals can be typed, within the
// limits or not (with a point or a comma); Number() reads the text, and
// neither Enter nor leaving the box puts an old value back while the text is
// no number within the limits.
class TTypedDecimalSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TTypedDecimalSpinBox(QWidget* parent = nullptr);

    // The number the box shows, whether within the limits or not; none for
    // an empty box or a lone sign.
    std::optional<double> Number() const;
    // The number shown, when it lies within the limits.
    std::optional<double> NumberWithinLimits() const;

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;

Q_SIGNALS:
    // Every change of the shown text, typed or set.
    void shownTextChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString numberOf(const QString& text) const;
};
