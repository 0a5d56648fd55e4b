#pragma once

#include "scheduler/JobRecord.h"

#include <QWidget>

#include <functional>
#include <memory>

class PreviewRun;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class TSheetCanvas;
class TTypedSpinBox;

// The window "Просмотр": one sheet of a composed run at a time, drawn as it
// will print, with the job it falls into; paging, a trial print of the shown
// sheet and composing afresh. It keeps its own copy of the run.
class TSheetPreview_Form : public QWidget
{
    Q_OBJECT

public:
    // compose makes the run as Start would now; it throws as Start fails.
    using Composer = std::function<std::unique_ptr<PreviewRun>()>;
    explicit TSheetPreview_Form(Composer compose, QWidget* parent = nullptr);
    ~TSheetPreview_Form() override;

    // Composes afresh; a failure shows the error box and keeps what is shown.
    bool Compose();
    void ShowSheet(int sheet);

    const PreviewRun* Run() const { return m_run.get(); }
    int Sheet() const;

    QToolButton* First_Button = nullptr;
    QToolButton* Prior_Button = nullptr;
    QToolButton* Next_Button = nullptr;
    QToolButton* Last_Button = nullptr;
    TTypedSpinBox* Sheet_SpinBox = nullptr; // "Лист N из P"
    QLabel* Job_Label = nullptr;
    QToolButton* FullSize_Button = nullptr;
    QPushButton* Refresh_Button = nullptr;
    QPushButton* PrintSheet_Button = nullptr;
    QScrollArea* ScrollBox = nullptr;
    TSheetCanvas* Canvas = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // A trial sheet was handed to the spooler (job id) or failed (0).
    void TrialPrintFinished(int jobId);
    // The spooler took a trial sheet: its job, with the numbers it carries.
    void TrialJobHandedOver(const JobRecord& record);

private:
    void PrintSheet_ButtonClick();
    bool pageKey(const QKeyEvent* event);
    void showSheetState();
    void checkTrialPrint();
    void updateControls();

    Composer m_compose;
    std::unique_ptr<PreviewRun> m_run;
    // The run whose trial sheet is being handed over, and the one kept for
    // it after a fresh composition replaced it.
    const PreviewRun* m_trialRun = nullptr;
    int m_trialSheet = 0;
    std::unique_ptr<PreviewRun> m_retired;
    QTimer* m_trialCheck = nullptr;
};
