/*
 * Builds the menu that gives the selected element a barcode kind and a turn, and keeps its check
 * marks true to that element. BuildElementMenu fills two action lists whose positions carry
 * meaning: a barcode item is known by its index, a turn by the matching place in kAngles. A pick
 * goes to SetSelectedSymbology or SetSelectedAngle, which changes the element, refits the
 * selection frame and ends in UpdateElementMenu. The barcode kind is set through the element's
 * font name, so the font box is brought into line as well.
 */
#include "barcode/Symbology.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/main_form/TMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <algorithm>

namespace {
// Turn_Actions is filled in this order, and UpdateElementMenu pairs the two by index.
constexpr int kAngles[] { 0, 90, 180, 270 };

// The group is what makes the items exclusive, so the items of one choice must be given the same
// group.
QAction* radioItem(QMenu* menu, QActionGroup* group, const QString& text, const QString& name)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setCheckable(true);
    group->addAction(action);
    return action;
}
} // namespace

void TMainForm::BuildElementMenu()
{
    // Before "О...", which stays the last item of the bar.
    Element_Menu = new QMenu(QStringLiteral("Элемент"), this);
    Element_Menu->setObjectName(QStringLiteral("Element_Menu"));
    MainMenu1->insertMenu(N9, Element_Menu);

    Barcode_Menu = Element_Menu->addMenu(QStringLiteral("Штрихкод"));
    Barcode_Menu->setObjectName(QStringLiteral("Barcode_Menu"));
    auto* barcodes = new QActionGroup(this);
    // This item takes index 0, which puts AllSymbologies[i] at index i + 1 throughout.
    Barcode_Actions.append(radioItem(
        Barcode_Menu, barcodes, QStringLiteral("Нет"), QStringLiteral("Barcode_None_Action")));
    // Runs parallel to AllSymbologies: a kind added there needs its name here at the same place,
    // or the loop reads past the end.
    const char* names[] { "Code128", "Code39", "ITF", "QR", "DataMatrix" };
    for (std::size_t i = 0; i < AllSymbologies.size(); ++i) {
        Barcode_Actions.append(radioItem(Barcode_Menu, barcodes,
            SymbologyMenuName(AllSymbologies[i]),
            QStringLiteral("Barcode_%1_Action").arg(QLatin1String(names[i]))));
    }
    for (int i = 0; i < Barcode_Actions.size(); ++i) {
        // The signal triggered comes from a pick and not from setChecked, so refreshing the check
        // marks does not change the element.
        connect(Barcode_Actions[i], &QAction::triggered, this,
            [this, i] { SetSelectedSymbology(i); });
    }

    Turn_Menu = Element_Menu->addMenu(QStringLiteral("Поворот"));
    Turn_Menu->setObjectName(QStringLiteral("Turn_Menu"));
    auto* turns = new QActionGroup(this);
    for (int angle : kAngles) {
        QAction* action = radioItem(Turn_Menu, turns, QStringLiteral("%1°").arg(angle),
            QStringLiteral("Turn_%1_Action").arg(angle));
        Turn_Actions.append(action);
        connect(action, &QAction::triggered, this, [this, angle] { SetSelectedAngle(angle); });
    }
    connect(Element_Menu, &QMenu::aboutToShow, this, [this] { UpdateElementMenu(); });
    UpdateElementMenu();
}

// May be called before the menu exists, and then does nothing. Without a selection the items are
// disabled and their check marks stay as they were.
void TMainForm::UpdateElementMenu()
{
    if (!Element_Menu)
        return;
    const bool selected = SelectedElement != nullptr;
    for (QMenu* menu : { Barcode_Menu, Turn_Menu }) {
        menu->menuAction()->setEnabled(selected);
        for (QAction* action : menu->actions())
            action->setEnabled(selected);
    }
    if (!selected)
        return;
    const Symbology symbol = SelectedElement->Symbol();
    Barcode_Actions[0]->setChecked(symbol == Symbology::None);
    for (int i = 0; i < static_cast<int>(AllSymbologies.size()); ++i)
        Barcode_Actions[i + 1]->setChecked(AllSymbologies[static_cast<std::size_t>(i)] == symbol);
    // A turn read from a file that is none of the four checks none of them.
    const int angle = SelectedElement->Angle();
    // An angle of 180 checks index 2 and clears the others.
    for (int i = 0; i < Turn_Actions.size(); ++i)
        Turn_Actions[i]->setChecked(kAngles[i] == angle);
    if (std::find(std::begin(kAngles), std::end(kAngles), angle) == std::end(kAngles)) {
        for (QAction* action : Turn_Actions) {
            // With an angle such as 45 every mark has to go, so exclusion is lifted while each is
            // cleared and then put back for the next pick.
            action->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
            action->setChecked(false);
            action->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
    }
}

// The index is a place in Barcode_Actions: 0 is no barcode, and 3 means AllSymbologies[2]. An
// index outside the list, or no selection, changes nothing.
void TMainForm::SetSelectedSymbology(int index)
{
    if (!SelectedElement || index < 0 || index >= Barcode_Actions.size())
        return;
    const Symbology now = SelectedElement->Symbol();
    const Symbology wanted
        = index == 0 ? Symbology::None : AllSymbologies[static_cast<std::size_t>(index - 1)];
    if (wanted != now) {
        QString name;
        if (wanted == Symbology::None) {
            // Its own family back; one read from a file as a symbol has none.
            name = SelectedElement->FontBeforeSymbol.isEmpty() ? QStringLiteral("Arial")
                                                               : SelectedElement->FontBeforeSymbol;
        } else {
            // Saved only on leaving a plain font. Going from Times to QR, then to Code39, then to
            // none brings Times back, not the QR font.
            if (now == Symbology::None)
                SelectedElement->FontBeforeSymbol = SelectedElement->Font().Name;
            name = SymbologyFontName(wanted);
        }
        // As the Шрифт box does it, which then shows the font or none.
        SelectedElement->SetFontName(name);
        const QSignalBlocker quiet(Font_ComboBox);
        Font_ComboBox->setCurrentIndex(
            Font_ComboBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
        ShowSelectionFrame();
    }
    UpdateElementMenu();
}

// Picking the angle the element already has leaves it untouched, but the check marks are still
// refreshed.
void TMainForm::SetSelectedAngle(int degrees)
{
    if (!SelectedElement)
        return;
    if (SelectedElement->Angle() != degrees) {
        SelectedElement->SetAngle(degrees);
        ShowSelectionFrame();
    }
    UpdateElementMenu();
}
