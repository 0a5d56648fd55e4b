#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class TMainForm;
class TPrinterShift_Form;

// "Печать → Сдвиг для принтера ...": the shift of the printer chosen in the
// printing panel, read from and kept in the user's CUPS options.
class TPrinterShiftCommand : public QObject
{
    Q_OBJECT

public:
    explicit TPrinterShiftCommand(TMainForm* form);

    QAction* Shift_Action = nullptr;

    // Opens the dialog for the chosen printer and waits for it; nothing
    // while a run prints or no printer is chosen, the error box when the
    // printer's shift cannot be read.
    void ShowShift();
    // The dialog while it is open.
    TPrinterShift_Form* Form() const;

private:
    TMainForm* m_form;
    QPointer<TPrinterShift_Form> m_dialog;
};
