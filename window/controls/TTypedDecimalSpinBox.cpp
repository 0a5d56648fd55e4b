#include "window/controls/TTypedDecimalSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {
// Far beyond any limit the dialogs set, still exact in a double.
constexpr int kMaxIntegerDigits = 6;
// Half a step of the last decimal: a shown number on a limit is within it.
constexpr double kLimitSlack = 1e-9;
} // namespace

TTypedDecimalSpinBox::TTypedDecimalSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &TTypedDecimalSpinBox::shownTextChanged);
}

QString TTypedDecimalSpinBox::numberOf(const QString& text) const
{
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    number.replace(QChar(0x2212), QLatin1Char('-')); // a typographic minus
    return number;
}

std::optional<double> TTypedDecimalSpinBox::Number() const
{
    const QRegularExpression whole(
        QStringLiteral("^[+-]?\\d{1,%1}(\\.\\d{0,%2})?$").arg(kMaxIntegerDigits).arg(decimals()));
    const QString number = numberOf(text());
    if (!whole.match(number).hasMatch())
        return std::nullopt;
    return number.toDouble();
}

std::optional<double> TTypedDecimalSpinBox::NumberWithinLimits() const
{
    const std::optional<double> number = Number();
    if (!number || *number < minimum() - kLimitSlack || *number > maximum() + kLimitSlack)
        return std::nullopt;
    return number;
}

QValidator::State TTypedDecimalSpinBox::validate(QString& input, int& /*pos*/) const
{
    // What may still become a number: a sign, digits, one decimal point and
    // no more decimals than the box shows.
    const QRegularExpression partial(
        QStringLiteral("^[+-]?\\d{0,%1}(\\.\\d{0,%2})?$").arg(kMaxIntegerDigits).arg(decimals()));
    const QString number = numberOf(input);
    if (!partial.match(number).hasMatch())
        return QValidator::Invalid;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Out of the limits the text stays as typed; value() keeps the last
    // number within them, which the dialogs never read.
    if (!ok || !number.contains(QRegularExpression(QStringLiteral("\\d"))))
        return QValidator::Intermediate;
    return value >= minimum() - kLimitSlack && value <= maximum() + kLimitSlack
        ? QValidator::Acceptable
        : QValidator::Intermediate;
}

double TTypedDecimalSpinBox::valueFromText(const QString& text) const
{
    return numberOf(text).toDouble();
}

void TTypedDecimalSpinBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !NumberWithinLimits()) {
        event->ignore();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

void TTypedDecimalSpinBox::focusOutEvent(QFocusEvent* event)
{
    const QString typed = lineEdit()->text();
    const bool outside = !NumberWithinLimits();
    QDoubleSpinBox::focusOutEvent(event);
    if (outside && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}
