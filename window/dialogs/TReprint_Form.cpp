/*
 * Asks for a range of sheets to print again and shows the values its first and last sheet carry.
 * Each change of a box's text runs showValues, which asks refusal whether the range is acceptable,
 * sets OK by the answer and fills the label with either the reason or the values. The form prints
 * nothing: the accepted range is read through FirstSheet and LastSheet.
 */
#include "window/dialogs/TReprint_Form.h"

#include "window/controls/TTypedSpinBox.h"
#include "model/Exceptions.h"
#include "model/OneLine.h"
#include "printing/StartValues.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TTypedSpinBox* sheetBox(QWidget* parent, const char* name, int pageCount)
{
    auto* box = new TTypedSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, pageCount);
    return box;
}
} // namespace

// A pageCount below 1 is taken as 1, so the boxes' range from 1 to the page count is never
// inverted.
TReprint_Form::TReprint_Form(
    const QStringList& starts, int pageCount, bool reverse, QWidget* parent)
    : QDialog(parent)
    , m_starts(starts)
    , m_pageCount(qMax(pageCount, 1))
    , m_reverse(reverse)
{
    setObjectName(QStringLiteral("Reprint_Form"));
    setWindowTitle(QStringLiteral("Допечатать"));

    FromSheet_SpinEdit = sheetBox(this, "FromSheet_SpinEdit", m_pageCount);
    ToSheet_SpinEdit = sheetBox(this, "ToSheet_SpinEdit", m_pageCount);
    // The first box stays at its minimum of 1, so the form opens on the whole run.
    ToSheet_SpinEdit->setValue(m_pageCount);
    Values_Label = new QLabel(this);
    Values_Label->setObjectName(QStringLiteral("Values_Label"));
    Values_Label->setTextFormat(Qt::PlainText);

    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("С листа"), FromSheet_SpinEdit);
    boxes->addRow(QStringLiteral("по лист"), ToSheet_SpinEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Reprint_Buttons"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(boxes);
    column->addWidget(Values_Label);
    column->addWidget(buttons);

    // Needed before the first showValues at the end of the constructor, which enables or disables
    // this button.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // Every keystroke, so the line and OK follow the text as it is shown.
    connect(FromSheet_SpinEdit, &TTypedSpinBox::shownTextChanged, this, [this] { showValues(); });
    connect(ToSheet_SpinEdit, &TTypedSpinBox::shownTextChanged, this, [this] { showValues(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showValues();
}

// Gives 0, which is no sheet of a run, when the text is not a number. LastSheet does the same.
int TReprint_Form::FirstSheet() const
{
    return FromSheet_SpinEdit->Number().value_or(0);
}

int TReprint_Form::LastSheet() const
{
    return ToSheet_SpinEdit->Number().value_or(0);
}

QString TReprint_Form::refusal() const
{
    const QString outside = QStringLiteral("%1: номер листа от 1 до %2");
    if (!FromSheet_SpinEdit->NumberWithinLimits())
        return outside.arg(QStringLiteral("«С листа»")).arg(m_pageCount);
    if (!ToSheet_SpinEdit->NumberWithinLimits())
        return outside.arg(QStringLiteral("«по лист»")).arg(m_pageCount);
    // Compared last, when both boxes are known to hold sheets of the run; earlier, the 0 of an
    // unreadable box could give a misleading reason. 5 to 3 is refused, while 3 to 3 is one sheet
    // and accepted.
    if (LastSheet() < FirstSheet())
        return QStringLiteral("«по лист» не может быть меньше «С листа»");
    return QString();
}

// Start values are turned into sheet values only for an accepted range. With two elements and
// sheets 2 to 5 the label gets two lines, each with the value on sheet 2, an ellipsis and the
// value on sheet 5.
void TReprint_Form::showValues()
{
    const QString refused = refusal();
    m_ok->setEnabled(refused.isEmpty());
    if (!refused.isEmpty()) {
        Values_Label->setText(OneLine(refused));
        return;
    }
    QStringList lines;
    // One element that fails replaces the lines already gathered with the message alone, so no
    // partial list is shown.
    try {
        for (const QString& start : m_starts) {
            // Values come from the layout: each stays on its line.
            lines << OneLine(ValueOnRunSheet(start, FirstSheet(), m_pageCount, m_reverse)
                + QStringLiteral(" … ")
                + ValueOnRunSheet(start, LastSheet(), m_pageCount, m_reverse));
        }
    } catch (const Exception& e) {
        // The run would fail the same way; OK shows it in the error box.
        lines = QStringList { OneLine(e.message()) };
    }
    Values_Label->setText(lines.join(QLatin1Char('\n')));
}
