#pragma once

#include <QFileDialog>

// The open or save dialog for layout files. It offers again the name it
// returned the last time it was confirmed; a cancelled one leaves that name.
class TLayoutFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    TLayoutFileDialog(QWidget* parent, QFileDialog::AcceptMode mode);

    // Shows the dialog modally; true when a file was chosen, then FileName()
    // holds its absolute name.
    bool Execute();

    const QString& FileName() const { return m_fileName; }
    // A file chosen elsewhere, offered next time as if confirmed here.
    void Remember(const QString& fileName) { m_fileName = fileName; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QString m_fileName;
};
