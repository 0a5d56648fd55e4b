/*
 * Lays out the controls for page orientation, paper size, width and height, and connects them to
 * the handlers that change the page. ConnectPageSettingsPanel needs the controls
 * BuildPageSettingsPanel creates, so it runs second, and the starting values set while building
 * reach none of these handlers. The size list and the number boxes affect each other: picking A4
 * or A3 rewrites the boxes, and typing in a box turns the list to custom.
 */
#include "window/main_form/FormPlacement.h"
#include "window/controls/TGroupBox.h"
#include "window/main_form/TMainForm.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "layout_files/PageSettingsAfterLoad.h"

#include <QComboBox>
#include <QRadioButton>

namespace {
TsDecimalSpinEdit* PlaceMillimetreBox(QWidget* parent, const char* name, int top, double value)
{
    auto* box = PlaceControl<TsDecimalSpinEdit>(parent, name, 87, top, 55, 21);
    box->SetDecimalPlaces(0);
    box->SetIncrement(1);
    box->SetMinValue(kPageBoxMinimumMm);
    box->SetMaxValue(kPageBoxMaximumMm);
    box->SetValue(value);
    return box;
}
} // namespace

void TMainForm::BuildPageSettingsPanel(QWidget* client)
{
    GroupBox1 = PlaceControl<TGroupBox>(client, "GroupBox1", 3, 3, 166, 118);
    GroupBox1->setTitle(QStringLiteral(" Параметры страницы "));

    RadioButton1 = PlaceControl<QRadioButton>(GroupBox1, "RadioButton1", 12, 17, 70, 17);
    RadioButton1->setText(QStringLiteral("Портрет"));
    RadioButton1->setChecked(true);
    RadioButton2 = PlaceControl<QRadioButton>(GroupBox1, "RadioButton2", 12, 38, 70, 17);
    RadioButton2->setText(QStringLiteral("Альбом"));

    PlaceLabel(GroupBox1, QStringLiteral("Размер"), 87, 18);
    PageSize_ComboBox = PlaceControl<QComboBox>(GroupBox1, "PageSize_ComboBox", 87, 33, 73, 21);
    // The handlers work with the list's index through the kPaperSizeItem constants, so the order
    // of these texts must match them.
    PageSize_ComboBox->addItems(
        { QStringLiteral("А4"), QStringLiteral("А3"), QStringLiteral("Др...") });
    PageSize_ComboBox->setCurrentIndex(kPaperSizeItemA4);

    PlaceLabel(GroupBox1, QStringLiteral("Ширина"), 39, 69);
    // 210 by 297 mm is upright A4, in step with the list and RadioButton1 above.
    PageWidth_sDecimalSpinEdit
        = PlaceMillimetreBox(GroupBox1, "PageWidth_sDecimalSpinEdit", 64, 210);
    PlaceLabel(GroupBox1, QStringLiteral("Высота"), 39, 96);
    PageHeight_sDecimalSpinEdit
        = PlaceMillimetreBox(GroupBox1, "PageHeight_sDecimalSpinEdit", 91, 297);
    PlaceLabel(GroupBox1, QStringLiteral("мм"), 144, 69);
    PlaceLabel(GroupBox1, QStringLiteral("мм"), 144, 96);
}

void TMainForm::ConnectPageSettingsPanel()
{
    // Checking a button, by the user or by code, runs its handler; a list's
    // index set by code runs nothing, so only the user's picks are wired.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing landscape makes both buttons emit toggled, RadioButton2 with true and
        // RadioButton1 with false; without this test both handlers would run.
        if (on)
            RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2Click();
    });
    connect(PageSize_ComboBox, &QComboBox::activated, this, [this] { PageSize_ComboBoxChange(); });
    // Also runs when PageSize_ComboBoxChange writes a new value to the box; UpdatingPageSize then
    // keeps the handler from making the page custom.
    connect(PageWidth_sDecimalSpinEdit, &TsDecimalSpinEdit::changed, this,
        [this] { PageWidth_sDecimalSpinEditChange(); });
    connect(PageHeight_sDecimalSpinEdit, &TsDecimalSpinEdit::changed, this,
        [this] { PageHeight_sDecimalSpinEditChange(); });
}
