#pragma once

#include <QMessageBox>
#include <QStringList>

// A message box for texts from outside the program: file names, queue names,
// what a printer or the scheduler says. Each line shows exactly as given,
// never as markup, and stays one line (control characters as #10, #27), so a
// printer's message cannot draw a heading over the sheets it reports.
class TPlainMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    TPlainMessageBox(Icon icon, const QString& title, const QStringList& lines,
        StandardButtons buttons, QWidget* parent = nullptr);
};
