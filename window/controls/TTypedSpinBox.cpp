#include "window/controls/TTypedSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// More digits than any sheet or element count: still far from int's end.
constexpr int kMaxDigits = 9;
} // namespace

TTypedSpinBox::TTypedSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &TTypedSpinBox::shownTextChanged);
}

QString TTypedSpinBox::digitsOf(const QString& text) const
{
    QString digits = text;
    if (!prefix().isEmpty() && digits.startsWith(prefix()))
        digits.remove(0, prefix().size());
    if (!suffix().isEmpty() && digits.endsWith(suffix()))
        digits.chop(suffix().size());
    return digits.trimmed();
}

std::optional<int> TTypedSpinBox::Number() const
{
    const QString digits = digitsOf(text());
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || digits.size() > kMaxDigits || number < 0)
        return std::nullopt;
    return number;
}

std::optional<int> TTypedSpinBox::NumberWithinLimits() const
{
    const std::optional<int> number = Number();
    if (!number || *number < minimum() || *number > maximum())
        return std::nullopt;
    return number;
}

QValidator::State TTypedSpinBox::validate(QString& input, int& /*pos*/) const
{
    const QString digits = digitsOf(input);
    if (digits.isEmpty())
        return QValidator::Intermediate;
    if (digits.size() > kMaxDigits)
        return QValidator::Invalid;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QValidator::Invalid;
    }
    const int number = digits.toInt();
    // Out of the limits the text stays as typed; value() keeps the last
    // number within them, which the dialogs never read.
    return number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                      : QValidator::Intermediate;
}

void TTypedSpinBox::keyPressEvent(QKeyEvent* event)
{
    // Qt would put the last good value back and then let the dialog take
    // Enter for OK: the operator would get a number they no longer see.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !NumberWithinLimits()) {
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void TTypedSpinBox::focusOutEvent(QFocusEvent* event)
{
    // Qt puts the last number within the limits back on leaving the box; the
    // operator keeps what they typed, and the dialog keeps refusing it.
    const QString typed = lineEdit()->text();
    const bool outside = !NumberWithinLimits();
    QSpinBox::focusOutEvent(event);
    if (outside && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}
