#include "window/main_form/TMainForm.h"
#include "window/controls/TStatusBar.h"
#include "model/ReadingOrder.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TcxLabel.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
// Shift with an arrow moves an element this far instead of one pixel.
constexpr int kLongStep = 10;
// The view keeps this much of the page around the selected element.
constexpr int kVisibleMargin = 20;

// One coordinate of a drag's grabbed point after a step: the pointer stays
// on the page, and a step never takes an element further off it.
int StepOnPage(int from, int step, int extent)
{
    return std::clamp(from + step, std::min(from, 0), std::max(from, extent - 1));
}

void ScrollBy(QScrollBar* bar, QAbstractSlider::SliderAction action)
{
    if (bar->isVisible())
        bar->triggerAction(action);
}
} // namespace

bool TMainForm::PageKeyPress(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if (mods != Qt::NoModifier && !shift)
        return false;
    QScrollBar* vertical = ScrollBox->verticalScrollBar();
    QScrollBar* horizontal = ScrollBox->horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Tab:
        return !shift && SelectNeighbour(true);
    case Qt::Key_Backtab:
        return SelectNeighbour(false);
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
        if (!SelectedElement) {
            if (SelectNeighbour(forward))
                return true;
            // An empty page: the arrows look around it.
            const bool across = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
            ScrollBy(across ? horizontal : vertical,
                forward ? QAbstractSlider::SliderSingleStepAdd
                        : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
        const int step = shift ? kLongStep : 1;
        const int sign = forward ? 1 : -1;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
            NudgeSelected(sign * step, 0);
        else
            NudgeSelected(0, sign * step);
        return true;
    }
    case Qt::Key_Delete:
        if (shift)
            return false;
        Button1Click();
        return true;
    case Qt::Key_Escape:
        if (shift)
            return false;
        // With nothing selected, Tab would select again: Escape is the way
        // off the page that leaves the panels holding no element.
        if (!SelectedElement)
            return focusNextPrevChild(true);
        // As a click on the empty page: the press deselects, its release
        // ends any drag.
        DeselectElement();
        Dragging = false;
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // With an element selected the view follows it instead.
        if (SelectedElement)
            return true;
        const auto action = event->key() == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                                             : QAbstractSlider::SliderPageStepSub;
        ScrollBy(shift ? horizontal : vertical, action);
        return true;
    }
    default:
        return false;
    }
}

bool TMainForm::SelectNeighbour(bool forward)
{
    const QList<TcxLabel*> elements = Zalt_QuickRep->Elements();
    std::vector<LayoutElement> values;
    values.reserve(elements.size());
    for (const TcxLabel* e : elements)
        values.push_back(e->Element());
    const std::vector<int> order = ReadingOrder(values);
    if (order.empty())
        return false;

    qsizetype next = forward ? 0 : qsizetype(order.size()) - 1;
    if (SelectedElement) {
        const auto at = std::find_if(order.begin(), order.end(),
            [&](int index) { return elements[index] == SelectedElement; });
        if (at != order.end())
            next = (at - order.begin()) + (forward ? 1 : -1);
    }
    // Past the last element the focus goes on to the next control.
    if (next < 0 || next >= qsizetype(order.size()))
        return false;
    ClickElementByKeyboard(elements[order[next]]);
    return true;
}

void TMainForm::ClickElementByKeyboard(TcxLabel* element)
{
    // The steps of a click on the element's top-left corner: press, then
    // release over it.
    Label0MouseDown(element, Qt::LeftButton, Qt::NoModifier, 0, 0);
    Label0Click(element);
    Label0MouseUp(element, Qt::LeftButton, Qt::NoModifier, 0, 0);
    StatusBar->SetPanelText(
        0, QStringLiteral("x=%1; y=%2").arg(element->Left()).arg(element->Top()));
    ScrollBox->ensureWidgetVisible(element, kVisibleMargin, kVisibleMargin);
}

void TMainForm::NudgeSelected(int dx, int dy)
{
    TcxLabel* e = SelectedElement;
    if (!e)
        return;
    // A drag holding the element by its top-left corner, the corner being
    // the pointer, which stays inside the page.
    const int x = StepOnPage(e->Left(), dx, Zalt_QuickRep->width());
    const int y = StepOnPage(e->Top(), dy, Zalt_QuickRep->height());
    if (x == e->Left() && y == e->Top())
        return;
    const bool dragging = Dragging;
    const int offsetX = DragOffsetX;
    const int offsetY = DragOffsetY;
    Dragging = true;
    DragOffsetX = 0;
    DragOffsetY = 0;
    StatusBar->SetPanelText(0, QStringLiteral("x=%1; y=%2").arg(x).arg(y));
    DragSelected(x, y);
    // A mouse drag left going (released off the page) goes on as it was.
    Dragging = dragging;
    DragOffsetX = offsetX;
    DragOffsetY = offsetY;
    ScrollBox->ensureWidgetVisible(e, kVisibleMargin, kVisibleMargin);
}
