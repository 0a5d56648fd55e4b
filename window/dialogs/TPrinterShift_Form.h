#pragma once

#include "scheduler/JobRecord.h"
#include "scheduler/PrinterShift.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class PreviewRun;
class QLabel;
class QPushButton;
class QTimer;
class TTypedDecimalSpinBox;

// "Сдвиг для принтера": how far every element is moved on the sheets of one
// printer, tried on a trial sheet held against a form and kept for that
// printer on OK (0/0 removes it); Отмена keeps the shift it had.
class TPrinterShift_Form : public QDialog
{
    Q_OBJECT
public:
    // compose makes the run as Start would now; its first sheet is the
    // trial sheet. shift is the one kept for printer; warning, when not
    // empty, why an option kept for it was ignored.
    using Composer = std::function<std::unique_ptr<PreviewRun>()>;
    TPrinterShift_Form(const QString& printer, const PrinterShift& shift, const QString& warning,
        Composer compose, QWidget* parent = nullptr);
    ~TPrinterShift_Form() override;

    // The shift the boxes show, when both are numbers within the limits.
    std::optional<PrinterShift> Shift() const;
    const QString& Printer() const { return m_printer; }

    QLabel* Printer_Label = nullptr; // "Принтер: NAME"
    QLabel* Help_Label = nullptr;
    TTypedDecimalSpinBox* Right_SpinBox = nullptr; // «Вправо, мм»
    TTypedDecimalSpinBox* Down_SpinBox = nullptr; // «Вниз, мм»
    // Why OK is off, what became of the trial sheet, or the warning.
    QLabel* Status_Label = nullptr;
    QPushButton* Trial_Button = nullptr; // "Пробный лист"
    QPushButton* Ok_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;

    // A control character of text from outside as #N, so it stays one line.
    static QString OneLine(const QString& text);

public slots:
    void done(int result) override;

signals:
    // The spooler took the trial sheet: its job, with the shift it carries.
    void TrialJobHandedOver(const JobRecord& record);

private:
    void updateControls();
    QString refusal() const;
    void Trial_ButtonClick();
    void checkTrialPrint();
    void Ok_ButtonClick();

    QString m_printer;
    Composer m_compose;
    std::unique_ptr<PreviewRun> m_trialRun;
    QTimer* m_trialCheck = nullptr;
    QString m_note; // the warning, then what the last trial sheet did
};
