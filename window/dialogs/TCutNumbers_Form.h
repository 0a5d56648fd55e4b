#pragma once

#include "model/PageLayout.h"

#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

// Asks how many elements make one ticket of a sheet that is cut into piles,
// and shows the numbers each pile would then hold. The window applies the
// choice; the dialog changes nothing itself.
class TCutNumbers_Form : public QDialog
{
    Q_OBJECT
public:
    TCutNumbers_Form(std::vector<LayoutElement> elements, int pageCount, QWidget* parent = nullptr);

    int PerTicket() const;

    QSpinBox* PerTicket_SpinEdit;
    // One line per ticket, or why the choice cannot be applied.
    QPlainTextEdit* Result_Memo;
    QDialogButtonBox* Buttons;

private:
    void showResult();

    std::vector<LayoutElement> m_elements;
    int m_pageCount;
};
