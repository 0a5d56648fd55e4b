#include "window/controls/TsSpinEditBase.h"

#include <QAccessible>
#include <QLineEdit>

TsSpinEditBase::TsSpinEditBase(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // Every keystroke is a change the program reacts to at once.
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TsSpinEditBase::changed);
    // Screen readers hear the new value, whoever changed the text.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!QAccessible::isActive())
            return;
        QAccessibleValueChangeEvent event(this, property("value"));
        QAccessible::updateAccessibility(&event);
    });
}

QString TsSpinEditBase::Text() const
{
    return lineEdit()->text();
}

QValidator::State TsSpinEditBase::validate(QString& input, int& /*pos*/) const
{
    // Digits only: no sign, no spaces, no letters, also when pasted.
    bool pointSeen = false;
    for (const QChar c : input) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (AcceptsPoint() && !pointSeen && (c == QLatin1Char('.') || c == QLatin1Char(','))) {
            pointSeen = true;
            continue;
        }
        return QValidator::Invalid;
    }
    // Empty or out of range is still acceptable: the text is read as typed.
    return QValidator::Acceptable;
}

void TsSpinEditBase::fixup(QString& /*input*/) const
{
    // The typed text is never corrected behind the user's back.
}

void TsSpinEditBase::stepBy(int steps)
{
    Step(steps);
}

QAbstractSpinBox::StepEnabled TsSpinEditBase::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void TsSpinEditBase::focusInEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusInEvent(event);
    Q_EMIT entered();
}

void TsSpinEditBase::focusOutEvent(QFocusEvent* event)
{
    // The exit handler sees the value as typed; the clamp and its change
    // come after it.
    Q_EMIT exited();
    const QString typed = lineEdit()->text();
    QAbstractSpinBox::focusOutEvent(event);
    if (lineEdit()->text() != typed)
        lineEdit()->setText(typed);
    ClampOnExit();
}

void TsSpinEditBase::ShowText(const QString& text)
{
    if (lineEdit()->text() == text)
        return;
    lineEdit()->setText(text);
}
