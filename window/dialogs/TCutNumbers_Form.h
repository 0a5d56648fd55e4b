#pragma once

#include "model/PageLayout.h"

#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class TTypedSpinBox;

// Asks how many elements make one ticket of a sheet that is cut into piles,
// and shows the numbers each pile would then hold. The window applies the
// choice; the dialog changes nothing itself.
class TCutNumbers_Form : public QDialog
{
    Q_OBJECT
public:
    TCutNumbers_Form(std::vector<LayoutElement> elements, int pageCount, QWidget* parent = nullptr);

    // The number the box shows; OK is enabled only while it divides the
    // elements into tickets.
    int PerTicket() const;

    TTypedSpinBox* PerTicket_SpinEdit;
    // One line per ticket, or why the choice cannot be applied.
    QPlainTextEdit* Result_Memo;
    QDialogButtonBox* Buttons;

private:
    void showResult();

    std::vector<LayoutElement> m_elements;
    int m_pageCount;
};
