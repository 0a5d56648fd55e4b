#pragma once

#include "printing/PrintReport.h"
#include "report/TQuickRep.h"

#include <QPointer>
#include <QWidget>

class TMainForm;

// The print form: never shown, it holds the print report that each Start
// composes and the print run prints. Its report reads the main window's page
// table, so the main window must exist first.
class TPreview_Form : public QWidget
{
    Q_OBJECT

public:
    explicit TPreview_Form(TMainForm* mainForm, QWidget* parent = nullptr);
    ~TPreview_Form() override;

    PrintReport QuickRep;
    // The report component that prints QuickRep.
    TQuickRep Report { QuickRep };

private:
    QPointer<TMainForm> m_mainForm;
};

extern TPreview_Form* Preview_Form;
