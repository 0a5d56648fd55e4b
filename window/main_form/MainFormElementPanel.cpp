/*
 * Creates the group box with the controls for a numbering element and wires their signals to the
 * form's handlers. BuildElementPanel must run first, since ConnectElementPanel uses the pointers
 * it stores. Because the starting values are set before anything is connected, they reach no
 * handler. The same boxes serve two ends: they show and edit the selected element, and they supply
 * the values for the next one New_Button creates.
 */
#include "window/main_form/FormPlacement.h"
#include "window/controls/TGroupBox.h"
#include "window/main_form/TMainForm.h"
#include "window/controls/TsColorSelect.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// X and Y share everything but the name and the top, so their columns and limits stay alike.
TsSpinEdit* PlaceCoordinateBox(QWidget* parent, const char* name, int top)
{
    // Limits 1 to 1 until the page's pixel size is known.
    auto* box = PlaceControl<TsSpinEdit>(parent, name, 249, top, 58, 21);
    box->SetMinValue(1);
    box->SetMaxValue(1);
    box->SetValue(1);
    return box;
}
} // namespace

// Positions count from the group box's own corner, not from the client area, so the whole panel
// moves with the box.
void TMainForm::BuildElementPanel(QWidget* client)
{
    GroupBox2 = PlaceControl<TGroupBox>(client, "GroupBox2", 171, 3, 343, 118);
    GroupBox2->setTitle(QStringLiteral(" Нумерующий элемент  "));

    PlaceLabel(GroupBox2, QStringLiteral("Шрифт"), 9, 26);
    // Left empty here; FormCreate adds the font families, so it has to run after this.
    Font_ComboBox = PlaceControl<QComboBox>(GroupBox2, "Font_ComboBox", 48, 18, 286, 21);
    Font_ComboBox->setMaxVisibleItems(20);

    PlaceLabel(GroupBox2, QStringLiteral("Размер:"), 9, 47);
    FontSize_sDecimalSpinEdit
        = PlaceControl<TsDecimalSpinEdit>(GroupBox2, "FontSize_sDecimalSpinEdit", 120, 42, 58, 23);
    // No decimals and a step of 1 suit FontSizeFromBox, which drops any fraction.
    FontSize_sDecimalSpinEdit->SetDecimalPlaces(0);
    FontSize_sDecimalSpinEdit->SetIncrement(1);
    FontSize_sDecimalSpinEdit->SetMinValue(1);
    FontSize_sDecimalSpinEdit->SetMaxValue(1000);
    FontSize_sDecimalSpinEdit->SetValue(10);

    PlaceLabel(GroupBox2, QStringLiteral("Стартовое значение:"), 9, 72);
    StartVal_Edit = PlaceControl<QLineEdit>(GroupBox2, "StartVal_Edit", 120, 66, 94, 21);
    // Handled as text all the way to the element's caption, so the leading zeros survive.
    StartVal_Edit->setText(QStringLiteral("000000"));

    PlaceLabel(GroupBox2, QStringLiteral("Цвет:"), 9, 99);
    sColorSelect = PlaceControl<TsColorSelect>(GroupBox2, "sColorSelect", 120, 93, 23, 22);
    sColorSelect->SetColorValue(clBlack);

    PlaceLabel(GroupBox2, QStringLiteral("X:"), 234, 51);
    X_sSpinEdit = PlaceCoordinateBox(GroupBox2, "X_sSpinEdit", 42);
    PlaceLabel(GroupBox2, QStringLiteral("pixel"), 312, 48);
    PlaceLabel(GroupBox2, QStringLiteral("Y:"), 234, 72);
    Y_sSpinEdit = PlaceCoordinateBox(GroupBox2, "Y_sSpinEdit", 66);
    PlaceLabel(GroupBox2, QStringLiteral("pixel"), 312, 72);

    New_Button = PlaceControl<QPushButton>(GroupBox2, "New_Button", 210, 94, 57, 19);
    New_Button->setText(QStringLiteral("Создать"));
    Button1 = PlaceControl<QPushButton>(GroupBox2, "Button1", 276, 94, 57, 19);
    Button1->setText(QStringLiteral("Удалить"));
}

// Meant to run once: a second call would connect each signal again and run its handler twice.
void TMainForm::ConnectElementPanel()
{
    connect(New_Button, &QPushButton::clicked, this, [this] { New_ButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Unlike textEdited, textChanged also fires when code sets the text. ApplyCutNumbers relies on
    // this to get the frame refitted after it writes a new start value.
    connect(StartVal_Edit, &QLineEdit::textChanged, this, [this] { StartVal_EditChange(); });
    // The user's pick only: selecting an element sets the index quietly.
    connect(Font_ComboBox, &QComboBox::activated, this, [this] { Font_ComboBoxChange(); });
    connect(FontSize_sDecimalSpinEdit, &TsDecimalSpinEdit::changed, this,
        [this] { FontSize_sDecimalSpinEditChange(); });
    connect(sColorSelect, &TsColorSelect::changed, this, [this] { sColorSelectChange(); });
    connect(X_sSpinEdit, &TsSpinEdit::changed, this, [this] { X_sSpinEditChange(); });
    connect(Y_sSpinEdit, &TsSpinEdit::changed, this, [this] { Y_sSpinEditChange(); });
    // Entering and leaving set the flag that lets the two handlers above move the element; without
    // these connections typed coordinates would be ignored.
    connect(X_sSpinEdit, &TsSpinEdit::entered, this, [this] { X_sSpinEditEnter(); });
    connect(Y_sSpinEdit, &TsSpinEdit::entered, this, [this] { Y_sSpinEditEnter(); });
    connect(X_sSpinEdit, &TsSpinEdit::exited, this, [this] { X_sSpinEditExit(); });
    connect(Y_sSpinEdit, &TsSpinEdit::exited, this, [this] { Y_sSpinEditExit(); });
}
