#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class TJobsCommand;

// The window "Задания": every job handed over since the main window opened,
// newest first, with its sheets, the numbers on them and its state at the
// scheduler, updated as the jobs are followed. Not modal.
class TJobs_Form : public QWidget
{
    Q_OBJECT

public:
    explicit TJobs_Form(TJobsCommand* command, QWidget* parent = nullptr);

    QTreeWidget* Jobs_List = nullptr;
    QLabel* Silence_Label = nullptr;
    QPushButton* ReprintNotPrinted_Button = nullptr; // "Допечатать ненапечатанное"
    QPushButton* SaveReport_Button = nullptr; // "Сохранить отчёт ..."

    // The run of the selected job; 0 when none is selected.
    int SelectedRun() const;
    // Lists the jobs afresh, keeping the selection.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateButtons();

    TJobsCommand* m_command;
};
