#include "window/TApplication.h"
#include "window/dialogs/TJobsCommand.h"
#include "window/dialogs/TPrinterShift_Form.h"
#include "window/main_form/TMainForm.h"
#include "window/dialogs/TPreview_Form.h"
#include "window/controls/TStatusBar.h"
#include "model/Exceptions.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TsSpinEdit.h"
#include "printing/PrintComposition.h"
#include "report/SymbolValueCheck.h"
#include "report/TPrintEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <utility>

namespace {

const QString kStart = QStringLiteral("Старт");
const QString kStop = QStringLiteral("Стоп");

bool PrintReportRendering()
{
    return Preview_Form && Preview_Form->Report.IsRendering();
}

// The page bound afresh to its printer; the report component reads the page
// as it stands now.
void RenderPageInMemory(TMainForm& form)
{
    form.PageReport.Page = form.Zalt_QuickRep->Page();
    form.PageReport.PrinterSettings = form.Zalt_QuickRep->PrinterSettings;
    form.PageReport.DataSet = &form.Data_ClientDataSet;
    form.PageQuickRep.RenderInMemory();
}

// After Stop the worker may end while its last job still renders from the
// print report; Start stays refused until that job is through, so that no
// composition rewrites what is being printed.
void EnableStartWhenRendered(TMainForm* form)
{
    if (form->PrintEngine || form->StartPause_Button->text() != kStart)
        return;
    if (PrintReportRendering()) {
        form->StartPause_Button->setEnabled(false);
        QTimer::singleShot(form->PrintCheckMs, form, [form] { EnableStartWhenRendered(form); });
        return;
    }
    form->StartPause_Button->setEnabled(true);
    form->UpdatePrintCommands();
}

} // namespace

void TMainForm::FormShow()
{
    TApplication::ShowingFailure([this] {
        RenderPageInMemory(*this);
        const auto printer = PageQuickRep.ReportPrinter();
        ComboBox1->clear();
        ComboBox1->addItems(printer->PrinterNames());
        // Set by code: no change event, the page keeps the default printer.
        ComboBox1->setCurrentIndex(printer->ActivePrinterIndex());
    });
}

void TMainForm::StartPause_ButtonClick()
{
    if (StartPause_Button->text() != kStart) {
        // Honoured by the worker once the job's first wait is over; nothing
        // is composed here.
        if (PrintEngine)
            PrintEngine->Stop();
        StartPause_Button->setEnabled(false);
        return;
    }
    StartPrintRun(1, 0);
}

RunSettings TMainForm::CurrentRunSettings() const
{
    return { Zalt_QuickRep->Snapshot(), PageCount_sSpinEdit->Value(), CopyCount_sSpinEdit->Value(),
        ReverseMode_CheckBox->isChecked(), SingleTaskPrinting_CheckBox->isChecked() };
}

void TMainForm::StartPrintRun(int firstSheet, int lastSheet)
{
    StartPrintRun(CurrentRunSettings(), firstSheet, lastSheet);
}

bool TMainForm::StartPrintRun(const RunSettings& run, int firstSheet, int lastSheet, int reprintOf)
{
    if (PrintRunActive() || StartPause_Button->text() != kStart)
        return false;

    bool started = false;
    TApplication::ShowingFailure([this, &run, firstSheet, lastSheet, reprintOf, &started] {
        ::PreparePrintData(run.Layout.Page, Zalt_QuickRep->PrinterSettings.PrinterListIndex,
            run.Layout.Elements, run.Pages, run.Copies, run.Reverse, Preview_Form->QuickRep,
            Data_ClientDataSet);
        Preview_Form->QuickRep.PrinterSettings.PrinterListIndex
            = Zalt_QuickRep->PrinterSettings.PrinterListIndex;
        CheckSymbolValues(Preview_Form->QuickRep);

        PrintEngine = new TPrintEngine(Preview_Form->Report, PrintFirstWaitMs, PrintCheckMs);
        connect(PrintEngine, &TPrintEngine::ShowPrintProgress, this,
            [this](const QString& text) { StatusBar->SetPanelText(1, text + ShiftNote()); });
        connect(PrintEngine, &TPrintEngine::Terminated, this,
            [this](const QString& errorMessage) { PrintEngineTerminated(errorMessage); });
        if (run.SingleJob) {
            try {
                PrintEngine->BatchSize = Data_ClientDataSet.RecordCount();
            } catch (...) {
                // Never started, so it can go at once.
                delete std::exchange(PrintEngine, nullptr);
                throw;
            }
        }
        PrintEngine->FirstSheet = firstSheet;
        PrintEngine->LastSheet = lastSheet;
        // Every job the run hands over is kept with the run's settings; the
        // page table holds the run's numbers until the run has ended.
        const int runNumber = JobsCommand->BeginRun(run, reprintOf);
        const int copies = Preview_Form->QuickRep.PrinterSettings.Copies;
        connect(PrintEngine, &TPrintEngine::JobHandedOver, JobsCommand,
            [this, runNumber, copies](int first, int last, const QString& title, int jobId,
                const QString& printer, double shiftRightMm, double shiftDownMm) {
                JobsCommand->RecordJob(runNumber, first, last, title, jobId, printer, copies,
                    Data_ClientDataSet, { shiftRightMm, shiftDownMm });
            });
        PrintEngine->start();
        StartPause_Button->setText(kStop);
        started = true;
    });
    UpdatePrintCommands();
    return started;
}

QString TMainForm::ShiftNote() const
{
    // The worker waits while its progress is shown: the printer is that job's.
    const auto printer = Preview_Form ? Preview_Form->Report.ReportPrinter() : nullptr;
    if (!printer)
        return {};
    QString note;
    if (!printer->Shift().IsZero())
        note += QStringLiteral(", ") + printer->Shift().Text();
    if (!printer->ShiftWarning().isEmpty())
        note += QStringLiteral(" — ") + TPrinterShift_Form::OneLine(printer->ShiftWarning());
    return note;
}

void TMainForm::PrintEngineTerminated(const QString& errorMessage)
{
    PrintEngine = nullptr; // it frees itself after this handler
    ResetStartButton();
    EnableStartWhenRendered(this);
    UpdatePrintCommands();
    // A run that ended because a job could not be sent says why.
    if (!errorMessage.isEmpty())
        TApplication::ShowException(errorMessage);
}

bool TMainForm::PrintRunActive() const
{
    return PrintEngine || PrintReportRendering();
}

void TMainForm::AbandonPrintRun()
{
    if (TPrintEngine* engine = std::exchange(PrintEngine, nullptr)) {
        // Its termination handler must not reach the window any more.
        engine->disconnect(this);
        engine->Abandon();
        delete engine; // waits for the thread if Abandon timed out
    }
    if (Preview_Form)
        Preview_Form->Report.AbandonRendering();
}

void TMainForm::ComboBox1Change()
{
    Zalt_QuickRep->PrinterSettings.PrinterListIndex = ComboBox1->currentIndex();
    // Rendering the page walks the page table, which a run is printing; the
    // pick reaches the next run through PrinterListIndex all the same.
    if (PrintRunActive())
        return;
    TApplication::ShowingFailure([this] { RenderPageInMemory(*this); });
}

void TMainForm::PreparePrintData()
{
    const PageLayout layout = Zalt_QuickRep->Snapshot();
    ::PreparePrintData(layout.Page, Zalt_QuickRep->PrinterSettings.PrinterListIndex,
        layout.Elements, PageCount_sSpinEdit->Value(), CopyCount_sSpinEdit->Value(),
        ReverseMode_CheckBox->isChecked(), Preview_Form->QuickRep, Data_ClientDataSet);
}

void TMainForm::ResetStartButton()
{
    StartPause_Button->setText(kStart);
    StartPause_Button->setEnabled(true);
}
