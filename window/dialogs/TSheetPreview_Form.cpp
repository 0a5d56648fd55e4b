/*
 * Pages through a composed run and prints the shown sheet as a trial. Compose replaces the run,
 * and every move goes through ShowSheet, which brings the number into range, passes run and sheet
 * to the canvas and refreshes the controls; the current sheet number is kept in the canvas alone.
 * While m_trialCheck is active, m_trialRun points at the run being handed over, owned by m_run or,
 * after a refresh, by m_retired.
 */
#include "window/dialogs/TSheetPreview_Form.h"

#include "window/TApplication.h"
#include "window/dialogs/TSheetCanvas.h"
#include "window/controls/TTypedSpinBox.h"
#include "model/Exceptions.h"
#include "report/PreviewRun.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {
constexpr int kTrialCheckMs = 20;

// The tip is what the button does, and so its name to a screen reader: its
// face is only an arrow.
QToolButton* arrowButton(QWidget* parent, const char* name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TSheetPreview_Form::TSheetPreview_Form(Composer compose, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_compose(std::move(compose))
{
    setObjectName(QStringLiteral("SheetPreview_Form"));
    setWindowTitle(QStringLiteral("Просмотр"));
    resize(640, 760);

    // Drawn by the style, so no font needs the symbols.
    First_Button = arrowButton(this, "First_Button", QStringLiteral("Первый лист"));
    First_Button->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    Prior_Button = arrowButton(this, "Prior_Button", QStringLiteral("Предыдущий лист"));
    Prior_Button->setArrowType(Qt::LeftArrow);
    Next_Button = arrowButton(this, "Next_Button", QStringLiteral("Следующий лист"));
    Next_Button->setArrowType(Qt::RightArrow);
    Last_Button = arrowButton(this, "Last_Button", QStringLiteral("Последний лист"));
    Last_Button->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    Sheet_SpinBox = new TTypedSpinBox(this);
    Sheet_SpinBox->setObjectName(QStringLiteral("Sheet_SpinBox"));
    Sheet_SpinBox->setPrefix(QStringLiteral("Лист "));
    // valueChanged then waits until the number is entered: typing 12 does not show sheet 1 on the
    // way. shownTextChanged still comes for each keystroke and keeps the line and the print button
    // up to date.
    Sheet_SpinBox->setKeyboardTracking(false);
    Sheet_SpinBox->setAccessibleName(QStringLiteral("Лист"));
    Job_Label = new QLabel(this);
    Job_Label->setObjectName(QStringLiteral("Job_Label"));
    Job_Label->setTextFormat(Qt::PlainText);
    FullSize_Button = arrowButton(this, "FullSize_Button", QStringLiteral("Натуральная величина"));
    FullSize_Button->setText(QStringLiteral("100 %"));
    // Named as it reads, as every button with a caption; the tip says what
    // it does.
    FullSize_Button->setAccessibleName(FullSize_Button->text());
    FullSize_Button->setCheckable(true);
    Refresh_Button = new QPushButton(QStringLiteral("Обновить"), this);
    Refresh_Button->setObjectName(QStringLiteral("Refresh_Button"));
    PrintSheet_Button = new QPushButton(QStringLiteral("Печать листа"), this);
    PrintSheet_Button->setObjectName(QStringLiteral("PrintSheet_Button"));

    // Made without a parent, as the scroll area takes ownership in setWidget.
    Canvas = new TSheetCanvas;
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setAlignment(Qt::AlignCenter);
    ScrollBox->setWidget(Canvas);
    ScrollBox->setAccessibleName(QStringLiteral("Изображение листа"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { First_Button, Prior_Button, Sheet_SpinBox,
             Next_Button, Last_Button, Job_Label })
        bar->addWidget(w);
    bar->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*> { FullSize_Button, Refresh_Button, PrintSheet_Button })
        bar->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(ScrollBox, 1);

    m_trialCheck = new QTimer(this);
    m_trialCheck->setInterval(kTrialCheckMs);

    connect(First_Button, &QToolButton::clicked, this, [this] { ShowSheet(1); });
    connect(Prior_Button, &QToolButton::clicked, this, [this] { ShowSheet(Sheet() - 1); });
    connect(Next_Button, &QToolButton::clicked, this, [this] { ShowSheet(Sheet() + 1); });
    connect(Last_Button, &QToolButton::clicked, this, [this] { ShowSheet(m_run ? m_run->SheetCount() : 0); });
    connect(Sheet_SpinBox, &QSpinBox::valueChanged, this, [this](int sheet) { ShowSheet(sheet); });
    connect(Sheet_SpinBox, &TTypedSpinBox::shownTextChanged, this, [this] { showSheetState(); });
    connect(FullSize_Button, &QToolButton::toggled, this, [this](bool on) {
        // When fitted, the scroll area stretches the canvas to its viewport; at full size the
        // canvas keeps the paper's size and the scroll bars reach the rest.
        ScrollBox->setWidgetResizable(!on);
        Canvas->SetFullSize(on);
    });
    connect(Refresh_Button, &QPushButton::clicked, this, [this] { Compose(); });
    connect(PrintSheet_Button, &QPushButton::clicked, this, [this] { PrintSheet_ButtonClick(); });
    connect(m_trialCheck, &QTimer::timeout, this, [this] { checkTrialPrint(); });

    // Paging keys wherever the focus is in the window; the sheet box keeps
    // them for editing its number.
    for (QWidget* child : findChildren<QWidget*>()) {
        // Only children that exist by now get the filter, so widgets have to be created above this
        // loop. isAncestorOf also leaves out the line edit inside the sheet box.
        if (child != Sheet_SpinBox && !Sheet_SpinBox->isAncestorOf(child))
            child->installEventFilter(this);
    }
    updateControls();
}

TSheetPreview_Form::~TSheetPreview_Form() = default;

// Sees a key before the child does. Returning true consumes it, so Page Down turns the sheet
// instead of scrolling the view.
bool TSheetPreview_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && pageKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TSheetPreview_Form::keyPressEvent(QKeyEvent* event)
{
    if (pageKey(event))
        return;
    // No close button of its own and maybe no window manager: Escape, as in
    // a dialog, is the keyboard's way out. It comes here when the control
    // with the focus had no use for it.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        close();
        // Without a window manager nothing else would give the keys back.
        if (parentWidget())
            parentWidget()->window()->activateWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TSheetPreview_Form::pageKey(const QKeyEvent* event)
{
    // Keys with Ctrl, Shift or Alt are left to the control. The keypad flag is masked out, so the
    // paging keys of the numeric pad work too.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_PageUp:
        // May ask for sheet 0, which ShowSheet brings back to 1. The key counts as used even when
        // the sheet does not change.
        ShowSheet(Sheet() - 1);
        return true;
    case Qt::Key_PageDown:
        ShowSheet(Sheet() + 1);
        return true;
    case Qt::Key_Home:
        ShowSheet(1);
        return true;
    case Qt::Key_End:
        ShowSheet(m_run ? m_run->SheetCount() : 0);
        return true;
    default:
        return false;
    }
}

int TSheetPreview_Form::Sheet() const
{
    return Canvas->Sheet();
}

// Composes into a local first, so a failure leaves the shown run and sheet as they were.
bool TSheetPreview_Form::Compose()
{
    std::unique_ptr<PreviewRun> run;
    if (!TApplication::ShowingFailure([this, &run] { run = m_compose(); }))
        return false;
    // Read before the canvas is reset to 0, so a refresh returns to the same sheet. From sheet 7,
    // a new run of 5 sheets shows sheet 5; on the first composing the 0 becomes 1.
    const int sheet = Sheet();
    // A run still handing its trial sheet over stays until it is through.
    if (m_trialRun && m_trialRun == m_run.get())
        m_retired = std::move(m_run);
    // Destroys the former run unless it was just retired. On a second refresh during one trial the
    // printing run is already in m_retired and stays there.
    m_run = std::move(run);
    // The canvas still holds the pointer to the former run, so it gets the new one before anything
    // can repaint.
    Canvas->SetRun(m_run.get(), 0);
    ShowSheet(qMax(sheet, 1));
    return true;
}

// With 5 sheets, 0 becomes 1 and 9 becomes 5. Without a run or without sheets the number is 0 and
// the canvas gets no valid sheet, so callers need not check their arithmetic.
void TSheetPreview_Form::ShowSheet(int sheet)
{
    const int count = m_run ? m_run->SheetCount() : 0;
    sheet = count > 0 ? qBound(1, sheet, count) : 0;
    Canvas->SetRun(m_run.get(), sheet);
    updateControls();
}

void TSheetPreview_Form::updateControls()
{
    const int count = m_run ? m_run->SheetCount() : 0;
    const int sheet = Sheet();
    {
        // Changing the range or the value would emit valueChanged and lead back into ShowSheet.
        // The blocker silences shownTextChanged as well, which is why showSheetState is called
        // directly at the end.
        const QSignalBlocker quiet(Sheet_SpinBox);
        // Range before value, since the value is clamped to it; an empty run gets 0 to 0 so that
        // the box can show 0.
        Sheet_SpinBox->setRange(count > 0 ? 1 : 0, count);
        Sheet_SpinBox->setSuffix(QStringLiteral(" из %1").arg(count));
        Sheet_SpinBox->setValue(sheet);
    }
    First_Button->setEnabled(sheet > 1);
    Prior_Button->setEnabled(sheet > 1);
    Next_Button->setEnabled(sheet < count);
    Last_Button->setEnabled(sheet < count);
    showSheetState();
}

// Kept apart from updateControls because it runs on each keystroke: setting the box's value here
// would overwrite the number being typed.
void TSheetPreview_Form::showSheetState()
{
    // A number typed outside the run shows no sheet: nothing is printed from
    // it, and the line says why.
    const int count = m_run ? m_run->SheetCount() : 0;
    if (!Sheet_SpinBox->NumberWithinLimits()) {
        PrintSheet_Button->setEnabled(false);
        Job_Label->setText(QStringLiteral("Нет такого листа: листы с 1 по %1").arg(count));
        return;
    }
    const int sheet = Sheet();
    Job_Label->setText(m_run ? m_run->JobTitle(sheet) : QString());
    const bool trial = m_trialCheck->isActive();
    PrintSheet_Button->setEnabled(sheet > 0 && !trial);
}

void TSheetPreview_Form::PrintSheet_ButtonClick()
{
    if (!m_run || Sheet() < 1 || m_trialCheck->isActive() || !Sheet_SpinBox->NumberWithinLimits())
        return;
    if (!TApplication::ShowingFailure([this] { m_run->StartTrialPrint(Sheet()); }))
        return;
    // Set only after the start succeeded, so a failed start leaves no trial to wait for.
    m_trialRun = m_run.get();
    // Remembered separately, as the user may page on during the trial and the record must name the
    // sheet that was printed.
    m_trialSheet = Sheet();
    m_trialCheck->start();
    updateControls();
    checkTrialPrint();
}

// Does nothing until the printer has finished; then it records an accepted job, releases the run
// and reports the outcome. Without a printer the trial counts as over, with no job and no error.
void TSheetPreview_Form::checkTrialPrint()
{
    const auto printer = m_trialRun ? m_trialRun->TrialPrinter() : nullptr;
    if (printer && printer->PrintStatus() != TQRPrinter::StatusFinished)
        return;
    // Stopped first, so no tick can report the same trial twice while slots or the error display
    // below are running, and updateControls finds the trial over.
    m_trialCheck->stop();
    if (printer && printer->LastError().isEmpty() && printer->JobId() > 0) {
        JobRecord record;
        record.Title = PreviewRun::TrialTitle(m_trialSheet);
        record.Printer = printer->PrinterName();
        record.JobId = printer->JobId();
        record.FirstSheet = record.LastSheet = m_trialSheet;
        record.Shift = printer->Shift();
        // Reads the table of the run that was printed, which after a refresh is not the run on
        // screen. It has to happen before that run is released below.
        record.Elements = JobRecord::ElementsOf(m_trialRun->Table(), m_trialSheet, m_trialSheet);
        emit TrialJobHandedOver(record);
    }
    // Cleared before the retired run is destroyed, so it never points at a deleted one. If no
    // refresh came in between, m_retired is empty and the printed run stays on screen.
    m_trialRun = nullptr;
    m_retired.reset();
    updateControls();
    const QString error = printer ? printer->LastError() : QString();
    if (!error.isEmpty())
        TApplication::ShowException(error);
    // Sent for every trial that ends, unlike TrialJobHandedOver: the job number on success, 0
    // after an error or without a printer.
    emit TrialPrintFinished(printer && error.isEmpty() ? printer->JobId() : 0);
}
