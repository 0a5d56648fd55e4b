#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QSpinBox;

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

    int FirstSheet() const;
    int LastSheet() const;

    QSpinBox* FromSheet_SpinEdit = nullptr;
    QSpinBox* ToSheet_SpinEdit = nullptr;
    QLabel* Values_Label = nullptr;

private:
    void showValues();

    QStringList m_starts;
    int m_pageCount;
    bool m_reverse;
};
