#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class TTypedSpinBox;

// "Допечатать": which sheets of the run to print again, and the values the
// first and the last of them carry, one line per element.
class TReprint_Form : public QDialog
{
    Q_OBJECT
public:
    // starts: the elements' start values in tag order; pageCount and reverse
    // as the printing panel holds them.
    TReprint_Form(
        const QStringList& starts, int pageCount, bool reverse, QWidget* parent = nullptr);

    // The sheets the boxes show; OK is enabled only while both are sheets of
    // the run and the last is not before the first.
    int FirstSheet() const;
    int LastSheet() const;

    TTypedSpinBox* FromSheet_SpinEdit = nullptr;
    TTypedSpinBox* ToSheet_SpinEdit = nullptr;
    // The values of the first and the last sheet, or why OK is disabled.
    QLabel* Values_Label = nullptr;

private:
    void showValues();
    QString refusal() const;

    QPushButton* m_ok = nullptr;

    QStringList m_starts;
    int m_pageCount;
    bool m_reverse;
};
