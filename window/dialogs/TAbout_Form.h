#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The About box: version and a short description, no buttons.
class TAbout_Form : public QDialog
{
    Q_OBJECT
public:
    explicit TAbout_Form(QWidget* parent = nullptr);
    ~TAbout_Form() override;

    int ShowModal() { return exec(); }

    QLabel* Version_Label;
    QPlainTextEdit* Memo1;
};

extern TAbout_Form* About_Form;
