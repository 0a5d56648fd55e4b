#include "window/main_form/TMainForm.h"
#include "window/controls/TStatusBar.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsSpinEdit.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace {
// Scroll bar button size, and the strip before the scroll box's far edges
// that does not count as page.
constexpr int kScrollButtonSize = 16;
constexpr int kEdgeStrip = 4;

// The colour, file and message dialogs, and the dialogs and windows of the
// Печать and Вид menus, are answered where they lie: a click on one of them,
// or on a window one of them opened, is no click on the page beneath. The
// About box is tracked like the main window.
bool AnsweredWhereItLies(const QWindow* window, const QWidget* mainWindow)
{
    const QWidget* top = QWidget::find(window->winId());
    for (const QWidget* w = top; w; w = w->parentWidget()) {
        if (qobject_cast<const QColorDialog*>(w) || qobject_cast<const QFileDialog*>(w)
            || qobject_cast<const QMessageBox*>(w))
            return true;
    }
    return top && top->isWindow() && top != mainWindow && !top->inherits("TAbout_Form")
        && window->type() != Qt::ToolTip;
}
} // namespace

void TMainForm::AppMessageFilter(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonRelease)
        return;
    // A pointer event reaches its top-level window first and is then passed
    // on to widgets; acting on the window's copy handles each event once.
    if (!receiver->isWindowType())
        return;
    // Menus and drop-down lists track the pointer on their own: a click on a
    // menu item or list entry lying over the page is no click on the page.
    const auto* window = static_cast<const QWindow*>(receiver);
    if (window->type() == Qt::Popup || AnsweredWhereItLies(window, this))
        return;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton)
        return;

    // A drag lasts while the left button is held, wherever it is let go.
    if (type == QEvent::MouseButtonRelease
        || (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)))
        Dragging = false;

    const QPoint screenPos = mouse->globalPosition().toPoint();
    if (!IsInWorkArea(screenPos))
        return;
    const QPoint p = Zalt_QuickRep->mapFromGlobal(screenPos);
    StatusBar->SetPanelText(0, QStringLiteral("x=%1; y=%2").arg(p.x()).arg(p.y()));
    if (type == QEvent::MouseMove)
        DragSelected(p.x(), p.y());
    else if (type == QEvent::MouseButtonPress)
        DeselectIfOutside(p.x(), p.y());
}

bool TMainForm::IsInWorkArea(const QPoint& screenPos) const
{
    const QPoint q = Zalt_QuickRep->mapFromGlobal(screenPos);
    if (q.x() < 0 || q.y() < 0 || q.x() >= Zalt_QuickRep->width()
        || q.y() >= Zalt_QuickRep->height())
        return false;
    const QPoint s = ScrollBox->viewport()->mapFromGlobal(screenPos);
    if (s.x() < 0 || s.y() < 0)
        return false;
    const int v = ScrollBox->verticalScrollBar()->isVisible() ? kScrollButtonSize : 0;
    if (s.x() > ScrollBox->width() - v - kEdgeStrip)
        return false;
    const int h = ScrollBox->horizontalScrollBar()->isVisible() ? kScrollButtonSize : 0;
    return s.y() <= ScrollBox->height() - h - kEdgeStrip;
}

void TMainForm::DeselectIfOutside(int x, int y)
{
    const TcxLabel* e = SelectedElement;
    if (!e)
        return;
    // Both far edges count as inside.
    const bool inside = e->Left() <= x && x <= e->Left() + e->Width() && e->Top() <= y
        && y <= e->Top() + e->Height();
    if (!inside)
        DeselectElement();
}

void TMainForm::DragSelected(int x, int y)
{
    TcxLabel* e = SelectedElement;
    if (!Dragging || !e)
        return;
    e->SetLeft(x - DragOffsetX);
    e->SetTop(y - DragOffsetY);
    // The boxes follow the element; they must not move it a second time.
    CoordEditing = false;
    X_sSpinEdit->SetValue(e->Left());
    Y_sSpinEdit->SetValue(e->Top());
    Selection_Shape->move(e->Left(), e->Top());
}

void TMainForm::Label0MouseDown(
    TcxLabel* element, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    if (element != SelectedElement)
        DeselectElement();
    SelectElement(element);
    Dragging = true;
    DragOffsetX = x;
    DragOffsetY = y;
}

void TMainForm::Label0MouseUp(TcxLabel*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Dragging = false;
}

void TMainForm::Label0MouseMove(TcxLabel*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { }

void TMainForm::Label0Click(TcxLabel* element)
{
    if (element != SelectedElement)
        DeselectElement();
    SelectElement(element);
}
