/*
 * Edits a printer's shift in tenths of a millimetre, tries it on one sheet and stores it on OK.
 * Each change of a box's text runs updateControls, which enables the buttons and shows either the
 * refusal or m_note. A trial composes a run, starts it and lets m_trialCheck poll its printer
 * until it has finished. That timer being active is the one mark of a trial under way: the
 * buttons, done and both click handlers go by it.
 */
#include "window/dialogs/TPrinterShift_Form.h"

#include "report/PreviewRun.h"
#include "window/TApplication.h"
#include "window/controls/TTypedDecimalSpinBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTrialCheckMs = 20;
constexpr int kTrialSheet = 1;

// The range is set before the value: a spin box starts with a minimum of 0, so a stored -3.5 set
// first would be clamped to 0.
TTypedDecimalSpinBox* shiftBox(QWidget* parent, const char* name, double value)
{
    auto* box = new TTypedDecimalSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setRange(-PrinterShift::LimitMm, PrinterShift::LimitMm);
    box->setValue(value);
    return box;
}
} // namespace

// For display only: a line feed becomes #10, a tab #9 and DEL #127. A # already in the text is
// left alone, so the result cannot be turned back into the original.
QString TPrinterShift_Form::OneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            line += QLatin1Char('#') + QString::number(c.unicode());
        else
            line += c;
    }
    return line;
}

TPrinterShift_Form::TPrinterShift_Form(const QString& printer, const PrinterShift& shift,
    const QString& warning, Composer compose, QWidget* parent)
    : QDialog(parent)
    , m_printer(printer)
    , m_compose(std::move(compose))
    , m_note(OneLine(warning))
{
    setObjectName(QStringLiteral("PrinterShift_Form"));
    setWindowTitle(QStringLiteral("Сдвиг для принтера %1").arg(OneLine(printer)));

    Printer_Label = new QLabel(QStringLiteral("Принтер: %1").arg(OneLine(printer)), this);
    Printer_Label->setObjectName(QStringLiteral("Printer_Label"));
    // Plain text is forced here and on the status line, because a label otherwise guesses the
    // format and could take a name or message with tags in it for rich text.
    Printer_Label->setTextFormat(Qt::PlainText);
    Help_Label = new QLabel(
        QStringLiteral("Все элементы на листах для этого принтера сдвигаются на столько "
                       "миллиметров: вправо и вниз, отрицательные числа — влево и вверх, "
                       "от −20,0 до 20,0. Напечатайте пробный лист, приложите его к бланку и "
                       "поправьте. Сдвиг хранится в настройках CUPS пользователя для этой "
                       "очереди (lpoptions -p), его видят и zifferon-batch, и другие окна; "
                       "у класса принтеров один сдвиг на все его принтеры. 0 и 0 убирают сдвиг."),
        this);
    Help_Label->setObjectName(QStringLiteral("Help_Label"));
    Help_Label->setTextFormat(Qt::PlainText);
    Help_Label->setWordWrap(true);
    Right_SpinBox = shiftBox(this, "Right_SpinBox", shift.RightMm);
    Down_SpinBox = shiftBox(this, "Down_SpinBox", shift.DownMm);
    Status_Label = new QLabel(this);
    Status_Label->setObjectName(QStringLiteral("Status_Label"));
    Status_Label->setTextFormat(Qt::PlainText);
    Status_Label->setWordWrap(true);

    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Вправо, мм"), Right_SpinBox);
    boxes->addRow(QStringLiteral("Вниз, мм"), Down_SpinBox);
    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("PrinterShift_Buttons"));
    Trial_Button = buttons->addButton(QStringLiteral("Пробный лист"), QDialogButtonBox::ActionRole);
    Trial_Button->setObjectName(QStringLiteral("Trial_Button"));
    Ok_Button = buttons->addButton(QDialogButtonBox::Ok);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button = buttons->addButton(QDialogButtonBox::Cancel);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(Printer_Label);
    column->addWidget(Help_Label);
    column->addLayout(boxes);
    column->addWidget(Status_Label);
    column->addWidget(buttons);

    // Must exist before the connections and the first updateControls below, since updateControls
    // asks whether it is active.
    m_trialCheck = new QTimer(this);
    m_trialCheck->setInterval(kTrialCheckMs);

    // Every keystroke, so the line and the buttons follow the text as shown.
    connect(
        Right_SpinBox, &TTypedDecimalSpinBox::shownTextChanged, this, [this] { updateControls(); });
    connect(
        Down_SpinBox, &TTypedDecimalSpinBox::shownTextChanged, this, [this] { updateControls(); });
    connect(Trial_Button, &QPushButton::clicked, this, [this] { Trial_ButtonClick(); });
    connect(Ok_Button, &QPushButton::clicked, this, [this] { Ok_ButtonClick(); });
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_trialCheck, &QTimer::timeout, this, [this] { checkTrialPrint(); });
    updateControls();
}

// Defined here, where PreviewRun is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
TPrinterShift_Form::~TPrinterShift_Form() = default;

// Gives nothing when either box is out of limits. Otherwise the numbers go through the same text
// form Parse reads: 1.5 and -2 become "1.5,-2". A plain %1 writes the decimal point whatever the
// locale, so the comma can only be the separator.
std::optional<PrinterShift> TPrinterShift_Form::Shift() const
{
    const std::optional<double> right = Right_SpinBox->NumberWithinLimits();
    const std::optional<double> down = Down_SpinBox->NumberWithinLimits();
    if (!right || !down)
        return std::nullopt;
    // What the boxes show, to the tenth they show it.
    return PrinterShift::Parse(QStringLiteral("%1,%2").arg(*right).arg(*down));
}

// An empty result means both boxes are acceptable. Right is tested first, so when both are wrong
// only that one is named until it is corrected.
QString TPrinterShift_Form::refusal() const
{
    const QString outside = QStringLiteral("%1: число от −20,0 до 20,0 мм");
    if (!Right_SpinBox->NumberWithinLimits())
        return outside.arg(QStringLiteral("«Вправо, мм»"));
    if (!Down_SpinBox->NumberWithinLimits())
        return outside.arg(QStringLiteral("«Вниз, мм»"));
    return QString();
}

// Must be called after each change of m_note or of the timer, as nothing else refreshes the
// buttons and the status line.
void TPrinterShift_Form::updateControls()
{
    const QString refused = refusal();
    const bool trial = m_trialCheck->isActive();
    Ok_Button->setEnabled(refused.isEmpty() && !trial);
    Trial_Button->setEnabled(refused.isEmpty() && !trial);
    Cancel_Button->setEnabled(!trial);
    // A refusal only covers the note: once the number is valid again, the warning or the last
    // trial's outcome comes back.
    Status_Label->setText(refused.isEmpty() ? m_note : refused);
}

// accept, reject, Escape and the window's close button all end here in a QDialog, so this one test
// holds the dialog open during a trial.
void TPrinterShift_Form::done(int result)
{
    // The trial sheet is on its way to the spooler; closing would abandon it.
    if (m_trialCheck->isActive())
        return;
    QDialog::done(result);
}

// The new run stays in a local until it has started, so a failure on the way leaves m_trialRun and
// m_note as they were.
void TPrinterShift_Form::Trial_ButtonClick()
{
    const std::optional<PrinterShift> shift = Shift();
    if (!shift || m_trialCheck->isActive())
        return;
    std::unique_ptr<PreviewRun> run;
    // The composer may fail by throwing, which is shown to the user, or return no run, which ends
    // the attempt silently.
    if (!TApplication::ShowingFailure([this, &run] { run = m_compose(); }) || !run)
        return;
    if (run->SheetCount() < kTrialSheet) {
        m_note = QStringLiteral("Нет листа для пробной печати: в макете нет элементов");
        updateControls();
        return;
    }
    // The trial carries the numbers now in the boxes; the stored shift is untouched until OK.
    run->SetTrialShift(*shift);
    if (!TApplication::ShowingFailure([&run] { run->StartTrialPrint(kTrialSheet); }))
        return;
    // Destroys the run of an earlier trial. That one is through by now, since the idle timer was
    // checked above.
    m_trialRun = std::move(run);
    m_note = QStringLiteral("Пробный лист отправляется на печать…");
    m_trialCheck->start();
    updateControls();
    // Looks at once instead of waiting for the first tick. It has to follow the start of the
    // timer, because a trial already over stops it again.
    checkTrialPrint();
}

// Returns while the printer is busy, leaving the next look to the timer. Otherwise the trial is
// over in one of three ways: a job number without an error is recorded and announced, an error
// becomes the note, and neither of them leaves the note empty.
void TPrinterShift_Form::checkTrialPrint()
{
    const auto printer = m_trialRun ? m_trialRun->TrialPrinter() : nullptr;
    if (printer && printer->PrintStatus() != TQRPrinter::StatusFinished)
        return;
    // Stopped before the signal and updateControls: a slot that runs an event loop cannot bring a
    // second report of the same job, and the buttons are enabled again.
    m_trialCheck->stop();
    const QString error = printer ? printer->LastError() : QString();
    if (printer && error.isEmpty() && printer->JobId() > 0) {
        JobRecord record;
        record.Title = PreviewRun::TrialTitle(kTrialSheet);
        record.Printer = printer->PrinterName();
        record.JobId = printer->JobId();
        record.FirstSheet = record.LastSheet = kTrialSheet;
        // Taken from the printer and not from the boxes, which stay editable during the trial and
        // may show other numbers by now.
        record.Shift = printer->Shift();
        record.Elements = JobRecord::ElementsOf(m_trialRun->Table(), kTrialSheet, kTrialSheet);
        m_note = QStringLiteral("Пробный лист отправлен (задание %1)").arg(printer->JobId());
        emit TrialJobHandedOver(record);
    } else {
        m_note = OneLine(error);
    }
    updateControls();
}

// A failed write leaves the dialog open with the typed numbers, so OK can be tried again or the
// change given up.
void TPrinterShift_Form::Ok_ButtonClick()
{
    const std::optional<PrinterShift> shift = Shift();
    if (!shift || m_trialCheck->isActive())
        return;
    // The name is passed as it was received; the OneLine form is for captions only and could name
    // another queue.
    if (TApplication::ShowingFailure([this, &shift] { PrinterShift::Write(m_printer, *shift); }))
        accept();
}
