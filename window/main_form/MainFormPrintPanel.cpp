/*
 * Lays out the printer list, the page and copy counts, two print options and the start button, and
 * connects them to the print run. The counts and options get no handlers here; CurrentRunSettings
 * reads them as they stand. BuildPrintPanel must come before ConnectPrintPanel, which uses its
 * controls.
 */
#include "window/main_form/FormPlacement.h"
#include "window/controls/TGroupBox.h"
#include "window/main_form/TMainForm.h"
#include "window/controls/TsSpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {
TsSpinEdit* PlaceCountBox(QWidget* parent, const char* name, int top)
{
    auto* box = PlaceControl<TsSpinEdit>(parent, name, 99, top, 58, 21);
    box->SetMinValue(1);
    box->SetMaxValue(10000);
    box->SetValue(1);
    return box;
}

QCheckBox* PlaceCheckBox(
    QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* box = PlaceControl<QCheckBox>(parent, name, left, top, width, 17);
    box->setText(caption);
    // The caption stands left of the box.
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}
} // namespace

void TMainForm::BuildPrintPanel(QWidget* client)
{
    GroupBox3 = PlaceControl<TGroupBox>(client, "GroupBox3", 516, 3, 301, 118);
    GroupBox3->setTitle(QStringLiteral(" Печать "));

    PlaceLabel(GroupBox3, QStringLiteral("Принтер:"), 9, 18);
    // Stays empty here; FormShow fills it with the printer names and selects the active one.
    ComboBox1 = PlaceControl<QComboBox>(GroupBox3, "ComboBox1", 60, 19, 235, 21);

    PlaceLabel(GroupBox3, QStringLiteral("Кол-во страниц:"), 10, 51);
    PageCount_sSpinEdit = PlaceCountBox(GroupBox3, "PageCount_sSpinEdit", 45);
    PlaceLabel(GroupBox3, QStringLiteral("Кол-во копий:"), 10, 75);
    CopyCount_sSpinEdit = PlaceCountBox(GroupBox3, "CopyCount_sSpinEdit", 69);

    // Its right edge, 177 + 115 = 292, lines up with the start button's, 180 + 112.
    ReverseMode_CheckBox
        = PlaceCheckBox(GroupBox3, "ReverseMode_CheckBox", QStringLiteral("С конца"), 177, 51, 115);
    SingleTaskPrinting_CheckBox = PlaceCheckBox(GroupBox3, "SingleTaskPrinting_CheckBox",
        QStringLiteral("Печать одним заданием"), 8, 96, 148);

    StartPause_Button = PlaceControl<QPushButton>(GroupBox3, "StartPause_Button", 180, 75, 112, 37);
    // The caption doubles as the run state: StartPause_ButtonClick and StartPrintRun compare it
    // with kStart. Any other text here would make the first click take the stop branch and leave
    // the button disabled.
    StartPause_Button->setText(QStringLiteral("Старт"));
}

void TMainForm::ConnectPrintPanel()
{
    // The same click also stops a run; the button then stays disabled at least until the run has
    // ended.
    connect(StartPause_Button, &QPushButton::clicked, this, [this] { StartPause_ButtonClick(); });
    // The user's pick only; filling the list sets its index quietly.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // Closing the window ends the program as Exit does, also during a run.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { AbandonPrintRun(); });
}
