#include "window/dialogs/TReprint_Form.h"

#include "model/Exceptions.h"
#include "printing/StartValues.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QSpinBox* sheetBox(QWidget* parent, const char* name, int pageCount)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, pageCount);
    return box;
}
} // namespace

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

    // The last sheet never comes before the first.
    connect(FromSheet_SpinEdit, &QSpinBox::valueChanged, this, [this](int first) {
        ToSheet_SpinEdit->setMinimum(first);
        showValues();
    });
    connect(ToSheet_SpinEdit, &QSpinBox::valueChanged, this, [this] { showValues(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showValues();
}

int TReprint_Form::FirstSheet() const
{
    return FromSheet_SpinEdit->value();
}

int TReprint_Form::LastSheet() const
{
    return ToSheet_SpinEdit->value();
}

void TReprint_Form::showValues()
{
    QStringList lines;
    try {
        for (const QString& start : m_starts) {
            lines << ValueOnRunSheet(start, FirstSheet(), m_pageCount, m_reverse)
                    + QStringLiteral(" … ")
                    + ValueOnRunSheet(start, LastSheet(), m_pageCount, m_reverse);
        }
    } catch (const Exception& e) {
        // The run would fail the same way; OK shows it in the error box.
        lines = QStringList { e.message() };
    }
    Values_Label->setText(lines.join(QLatin1Char('\n')));
}
