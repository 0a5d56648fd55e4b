/*
 * Writes the current page layout to a PDF file, one export at a time. Export() reads the widgets
 * and composes the report on the calling thread, then shares a Job with a worker thread that
 * writes the file. The worker touches no widget: progress and the outcome are queued back to this
 * object's thread, where finish() clears m_job and so permits the next export. The destructor
 * raises the job's abandon flag, which the progress callback turns into an exception, and waits
 * for the thread.
 */
#include "window/dialogs/TPdfExportCommand.h"

#include "window/TApplication.h"
#include "window/main_form/TMainForm.h"
#include "window/controls/TStatusBar.h"
#include "model/Exceptions.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TsSpinEdit.h"
#include "window/controls/TLayoutFileDialog.h"
#include "printing/PrintComposition.h"
#include "report/PdfExport.h"
#include "report/SymbolValueCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <atomic>
#include <exception>

namespace {
// Thrown from the progress callback to end an abandoned export; the
// unfinished file is discarded on the way out.
struct Abandoned
{
};
} // namespace

// Owned jointly by the command and the worker's closure, so the data lasts until both let go. Once
// the worker runs, the command writes only to abandon, hence the one atomic.
struct TPdfExportCommand::Job
{
    TClientDataSet table;
    PrintReport report;
    QString path;
    std::atomic<bool> abandon { false };
};

TPdfExportCommand::TPdfExportCommand(TMainForm* form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("PdfExportCommand"));
    Export_Action = form->Print_Menu->addAction(QStringLiteral("Экспорт в PDF ..."));
    Export_Action->setObjectName(QStringLiteral("ExportPdf_Action"));
    connect(Export_Action, &QAction::triggered, this, [this] { Execute(); });

    SaveDialog = new TLayoutFileDialog(form, QFileDialog::AcceptSave);
    SaveDialog->setObjectName(QStringLiteral("ExportPdf_Dialog"));
    SaveDialog->setWindowTitle(QStringLiteral("Экспорт в PDF"));
    SaveDialog->setNameFilter(QStringLiteral("*.pdf"));
    SaveDialog->setDefaultSuffix(QStringLiteral("pdf"));
}

TPdfExportCommand::~TPdfExportCommand()
{
    // The flag goes up before the join; otherwise closing would wait for the whole file to be
    // written.
    if (m_job)
        m_job->abandon.store(true);
    // Checked apart from m_job, which finish() clears while the thread is still joinable.
    // Destroying a joinable std::thread would terminate the program.
    if (m_thread.joinable())
        m_thread.join();
}

QString TPdfExportCommand::ProgressText(int percent)
{
    return QStringLiteral("Экспорт в PDF %1%").arg(percent);
}

void TPdfExportCommand::Execute()
{
    if (Running() || !SaveDialog->Execute())
        return;
    Export(SaveDialog->FileName());
}

bool TPdfExportCommand::Export(const QString& path)
{
    if (Running())
        return false;
    // Kept local until composing has succeeded, so a failure leaves Running() false.
    auto job = std::make_shared<Job>();
    job->path = path;
    try {
        const PageLayout layout = m_form->Zalt_QuickRep->Snapshot();
        PreparePrintData(layout.Page, m_form->Zalt_QuickRep->PrinterSettings.PrinterListIndex,
            layout.Elements, m_form->PageCount_sSpinEdit->Value(),
            m_form->CopyCount_sSpinEdit->Value(), m_form->ReverseMode_CheckBox->isChecked(),
            job->report, job->table);
        CheckSymbolValues(job->report);
    } catch (const Exception& e) {
        TApplication::ShowException(e.message());
        return false;
    } catch (const std::exception& e) {
        TApplication::ShowException(QString::fromLocal8Bit(e.what()));
        return false;
    }
    // With no element no job would be sent, and the batch export writes no
    // file either.
    if (!job->table.Active()) {
        m_form->StatusBar->SetPanelText(1, QStringLiteral("Экспорт в PDF: на странице нет элементов, файл не записан"));
        return false;
    }

    // Assigning to a std::thread that is still joinable would terminate the program.
    if (m_thread.joinable())
        m_thread.join(); // the previous worker is at its very end
    m_job = job;
    Export_Action->setEnabled(false);
    m_form->StatusBar->SetPanelText(1, ProgressText(0));
    m_thread = std::thread([this, job] {
        QString error;
        int shown = 0;
        try {
            ExportPdf(job->report, job->path, [this, job, &shown](int done, int total) {
                if (job->abandon.load(std::memory_order_relaxed))
                    throw Abandoned {};
                // Only when the percentage moves: 10000 sheets, 100 updates.
                const int percent = total > 0 ? done * 100 / total : 100;
                // The division rounds down: of 10000 sheets, 150 and 199 done both give 1, and
                // only the first change to 1 is posted.
                if (percent == shown)
                    return;
                shown = percent;
                QMetaObject::invokeMethod(
                    this, [this, percent] {
                        m_form->StatusBar->SetPanelText(1, ProgressText(percent));
                        emit Progress(percent);
                    },
                    Qt::QueuedConnection);
            });
        } catch (const Abandoned&) {
            // Only the destructor sets the flag, and it is waiting in join(), so there is nobody
            // to report to.
            return;
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Queued after the progress updates, so it is handled after them. An empty error means
        // success.
        QMetaObject::invokeMethod(this, [this, error] { finish(error); }, Qt::QueuedConnection);
    });
    return true;
}

void TPdfExportCommand::finish(const QString& error)
{
    // Cleared before the error box and Finished, so that a slot of that signal can start the next
    // export.
    m_job.reset();
    Export_Action->setEnabled(true);
    if (!error.isEmpty()) {
        // Removes the stale percentage after a failure; after a success the last one stays in the
        // panel.
        m_form->StatusBar->SetPanelText(1, QString());
        TApplication::ShowException(error);
    }
    emit Finished(error.isEmpty());
}
