/*
 * Fills the font list at start-up and creates new elements from what the panel shows.
 * New_ButtonClick reads the boxes, adds the element to the page, hooks its mouse handlers, styles
 * it and only then selects it, which writes its values back to the panel. HookElementHandlers also
 * serves elements loaded from a layout file.
 */
#include "window/main_form/TMainForm.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsColorSelect.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// The screen's font families. Where fontconfig answers "Arial" with a
// metric-compatible substitute, "Arial" is offered too, since layouts name it.
QStringList ScreenFonts()
{
    QStringList fonts = QFontDatabase::families();
    const QString arial = QStringLiteral("Arial");
    if (!fonts.contains(arial) && QFontInfo(QFont(arial)).family() != arial) {
        // Finds the alphabetical place regardless of case, which relies on the list being sorted
        // that way: "Arial" goes after "Andale Mono" and before "Courier".
        auto place = std::lower_bound(fonts.begin(), fonts.end(), arial, [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        fonts.insert(place, arial);
    }
    return fonts;
}
} // namespace

// 10.9 gives 10 and -0.5 gives 0. The clamp comes before the cast because converting a double
// outside int's range is undefined.
int TMainForm::FontSizeFromBox(double value)
{
    // Truncated toward zero; a typed value beyond int still gives a size.
    return static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

void TMainForm::FormCreate()
{
    int arialIndex = -1;
    for (const QString& family : ScreenFonts()) {
        Font_ComboBox->addItem(family);
        if (family == QLatin1String("Arial"))
            arialIndex = Font_ComboBox->count() - 1;
    }
    // Adding the first item makes it current, so this is needed even without Arial: -1 then leaves
    // the box blank rather than on the first family.
    Font_ComboBox->setCurrentIndex(arialIndex);
    Dragging = false;
    UpdateCoordinateLimits();
}

void TMainForm::New_ButtonClick()
{
    LayoutElement values;
    values.Left = X_sSpinEdit->Value();
    values.Top = Y_sSpinEdit->Value();
    values.Caption = StartVal_Edit->text();
    TcxLabel* element = Zalt_QuickRep->AddElement(values);
    element->SetStyleColor(clWhite);
    HookElementHandlers(element);
    element->SetTag(Zalt_QuickRep->ChildCount() - 1);
    // Set on the element directly, since the panel's handlers would still act on the previous
    // selection.
    element->SetFontName(Font_ComboBox->currentText());
    element->SetFontSize(FontSizeFromBox(FontSize_sDecimalSpinEdit->Value()));
    element->SetFontColor(sColorSelect->ColorValue());
    // Deselecting resets the coordinate boxes, so it comes after reading them.
    if (SelectedElement)
        DeselectElement();
    SelectElement(element);
    update();
}

// The handlers hold a pointer to the form, so an element must not receive mouse events after the
// form is gone.
void TMainForm::HookElementHandlers(TcxLabel* element)
{
    element->OnMouseDown = [this](TcxLabel* e, Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Label0MouseDown(e, b, s, x, y);
    };
    element->OnMouseUp = [this](TcxLabel* e, Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Label0MouseUp(e, b, s, x, y);
    };
    element->OnMouseMove = [this](TcxLabel* e, Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        Label0MouseMove(e, b, s, x, y);
    };
    element->OnClick = [this](TcxLabel* e) { Label0Click(e); };
}
