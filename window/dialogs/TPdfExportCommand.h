#pragma once

#include <QObject>

#include <memory>
#include <thread>

class QAction;
class TLayoutFileDialog;
class TMainForm;

// "Экспорт в PDF ...": the run as Start would compose it, written by the
// batch tool's export into the chosen file on a worker thread, its progress
// in the status bar. The file appears only when complete.
class TPdfExportCommand : public QObject
{
    Q_OBJECT

public:
    explicit TPdfExportCommand(TMainForm* form);
    ~TPdfExportCommand() override; // abandons an export still writing

    QAction* Export_Action = nullptr;
    TLayoutFileDialog* SaveDialog = nullptr;

    // Asks for the file, then exports.
    void Execute();
    // Composes on this thread (a failure shows the error box and writes
    // nothing) and writes on the worker; false when nothing was started.
    bool Export(const QString& path);
    bool Running() const { return static_cast<bool>(m_job); }

    static QString ProgressText(int percent);

signals:
    void Progress(int percent);
    // After the file is in place (ok) or the failure was shown.
    void Finished(bool ok);

private:
    struct Job;
    void finish(const QString& error);

    TMainForm* m_form;
    std::shared_ptr<Job> m_job;
    std::thread m_thread;
};
