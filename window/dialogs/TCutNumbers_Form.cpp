/*
 * Lets the user choose how many elements form one ticket and previews the resulting piles as text.
 * The constructor builds the spin box, the read-only memo and the buttons; each change of the
 * shown text runs showResult(), which recomputes the preview from the stored elements and page
 * count. The same pass enables or disables OK, so the text and the button agree. The caller reads
 * the choice through PerTicket().
 */
#include "window/dialogs/TCutNumbers_Form.h"

#include "window/controls/TTypedSpinBox.h"
#include "model/Exceptions.h"
#include "model/OneLine.h"
#include "printing/TicketStacks.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TCutNumbers_Form::TCutNumbers_Form(
    std::vector<LayoutElement> elements, int pageCount, QWidget* parent)
    : QDialog(parent)
    , m_elements(std::move(elements))
    , m_pageCount(pageCount)
{
    setObjectName(QStringLiteral("CutNumbers_Form"));
    setWindowTitle(QStringLiteral("Номера для резки"));

    PerTicket_SpinEdit = new TTypedSpinBox(this);
    PerTicket_SpinEdit->setObjectName(QStringLiteral("PerTicket_SpinEdit"));
    // Reads m_elements because the parameter has already been moved from. The lower bound of 1
    // keeps the range valid for an empty list: no elements give 1 to 1, six give 1 to 6.
    PerTicket_SpinEdit->setRange(1, std::max<int>(1, int(m_elements.size())));
    PerTicket_SpinEdit->setValue(1);

    Result_Memo = new QPlainTextEdit(this);
    Result_Memo->setObjectName(QStringLiteral("Result_Memo"));
    Result_Memo->setReadOnly(true);
    Result_Memo->setMinimumSize(280, 160);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Элементов на билете"), PerTicket_SpinEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Result_Memo);
    layout->addWidget(Buttons);

    // Every keystroke, so the piles and OK follow the text as it is shown.
    connect(PerTicket_SpinEdit, &TTypedSpinBox::shownTextChanged, this, [this] { showResult(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // setValue(1) ran before the connection was made, so the first preview has to be asked for
    // here.
    showResult();
}

int TCutNumbers_Form::PerTicket() const
{
    // Text that yields no number gives 0, which is below the box's minimum of 1.
    return PerTicket_SpinEdit->Number().value_or(0);
}

void TCutNumbers_Form::showResult()
{
    // An uneven split is refused here; a start that cannot be counted up is
    // shown too, and OK then reports it in the error box as Start would.
    bool even = true;
    QString text;
    // Leaving early means TicketStacks is never built from an entry outside the limits.
    if (!PerTicket_SpinEdit->NumberWithinLimits()) {
        Result_Memo->setPlainText(QStringLiteral("Элементов на билете: от %1 до %2")
                                      .arg(PerTicket_SpinEdit->minimum())
                                      .arg(PerTicket_SpinEdit->maximum()));
        Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    try {
        text = TicketStacks(m_elements, PerTicket(), m_pageCount).Lines().join(QLatin1Char('\n'));
    } catch (const EConvertError& e) {
        // Leaves even true, so OK stays enabled with this error shown.
        text = OneLine(ErrorBoxText(e.message()));
    } catch (const Exception& e) {
        text = OneLine(ErrorBoxText(e.message()));
        even = false;
    }
    Result_Memo->setPlainText(text);
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(even);
}
