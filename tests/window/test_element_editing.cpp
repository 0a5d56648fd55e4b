/*
 * Drives the main window with simulated mouse and keyboard input and checks how page elements are
 * created, selected, dragged, edited, deleted and replaced as a layout. Each test gets a fresh
 * window, reached through the global MainForm, and the fixture's helpers turn page or widget
 * points into window coordinates before sending events. A newly created element is left selected,
 * so tests that need another starting state deselect it or click elsewhere first. Results are read
 * back from the element, the selection frame, the panel boxes and the status bar, since one action
 * has to keep all of them in step.
 */
#include "tests/support/MainWindowFixture.h"

#include "model/ScreenMetrics.h"

#include <QColorDialog>
#include <QScreen>
#include <QTimer>

using F = MainWindowFixture;

class TestElementEditing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and again around each data row, so
    // selection, tags, scroll position and panel values do not carry over from one case to the
    // next.
    void init() { F::Open(); }
    void cleanup() { F::Close(); }

    void createdElementsStackWithTags();
    void creationTakesThePanelValues();
    void pressSelectsAndDragKeepsGrabbedPoint();
    void pressOnOtherElementMovesSelection();
    void pressOnEmptyPageDeselects();
    void frameIsDrawnOnScreenAroundTheSelection();
    void pressOnPanelKeepsSelection();
    void selectedRectangleIncludesFarEdges_data();
    void selectedRectangleIncludesFarEdges();
    void typedCoordinateIsNotClamped();
    void boxesMoveElementOnlyWhileFocused();
    void releaseAnywhereEndsDrag();
    void statusShowsPageCoordinatesWhileScrolled();
    void statusKeepsTextOutsideWorkArea_data();
    void statusKeepsTextOutsideWorkArea();
    void deletionRenumbersTags_data();
    void deletionRenumbersTags();
    void deleteWithNothingSelected();
    void menuOnlyOnSelectedElement();
    void panelEditsSelectedElement();
    void colourChangesOnlyTheText();
    void unknownFontLeavesListUnselected();
    void snapshotAndApplyLayout();
};

namespace {
// The frame and the elements are children of the same page, so their geometries can be compared
// without mapping. A failing check returns from this helper alone; the calling test is marked
// failed but runs on.
void CheckFrameOn(const TcxLabel* element)
{
    QVERIFY(MainForm->Selection_Shape->isVisible());
    QCOMPARE(MainForm->Selection_Shape->geometry(), element->geometry());
}

// Collects the tags in the order Elements() returns them, so a comparison checks the numbering and
// the order of the elements together.
QList<int> Tags()
{
    QList<int> tags;
    for (const TcxLabel* e : MainForm->Zalt_QuickRep->Elements())
        tags << e->Tag();
    return tags;
}
} // namespace

void TestElementEditing::createdElementsStackWithTags()
{
    for (int i = 0; i < 3; ++i)
        F::ClickWidget(MainForm->New_Button);

    const QList<TcxLabel*> elements = MainForm->Zalt_QuickRep->Elements();
    QCOMPARE(elements.size(), 3);
    QCOMPARE(Tags(), (QList<int>{1, 2, 3}));
    for (const TcxLabel* e : elements) {
        // The three elements lie exactly on top of each other, which is what makes the childAt
        // check below a test of stacking order.
        QCOMPARE(e->pos(), QPoint(1, 1));
        QCOMPARE(e->Caption(), QStringLiteral("000000"));
        QCOMPARE(e->Font().Name, QStringLiteral("Arial"));
        QCOMPARE(e->metaObject()->className(), "TcxLabel");
    }
    // The frame stays first; the last element is in front and selected, and
    // only it carries the element menu.
    const QObjectList children = MainForm->Zalt_QuickRep->children();
    // Qt keeps child widgets in stacking order, the last one on top. With the frame first, it lies
    // beneath the elements and does not take presses meant for them.
    QCOMPARE(children.first(), MainForm->Selection_Shape);
    QCOMPARE(children.last(), elements.last());
    QCOMPARE(MainForm->Zalt_QuickRep->childAt(5, 5), elements.last());
    QCOMPARE(MainForm->SelectedElement, elements.last());
    QCOMPARE(elements[0]->PopupMenu, nullptr);
    QCOMPARE(elements[1]->PopupMenu, nullptr);
    QCOMPARE(elements[2]->PopupMenu, MainForm->PopupMenu1);
    CheckFrameOn(elements.last());
}

void TestElementEditing::creationTakesThePanelValues()
{
    // These values are set before anything exists to edit, so the element can get them only at the
    // moment it is created. The letter in the caption shows that it is not limited to digits.
    MainForm->StartVal_Edit->setText(QStringLiteral("12a"));
    MainForm->FontSize_sDecimalSpinEdit->SetValue(14);
    // Colours keep red in the low byte and blue in the high one, so 0x0000FF is pure red, not
    // blue.
    MainForm->sColorSelect->SetColorValue(0x0000FF);
    TcxLabel* e = F::Create(40, 60);
    QVERIFY(e);
    QCOMPARE(e->Caption(), QStringLiteral("12a"));
    QCOMPARE(e->Left(), 40);
    QCOMPARE(e->Top(), 60);
    QCOMPARE(e->Font().Size(), 14);
    // Height is the size in pixels with a minus sign: 14 points at 96 pixels per inch is 14 * 96 /
    // 72 = 18.67, rounded to 19.
    QCOMPARE(e->Font().Height, -19);
    QCOMPARE(e->Font().Color, 0x0000FF);
    QVERIFY(!e->Element().ParentFont);
    QVERIFY(e->Element().StyleColorAssigned);
    QCOMPARE(e->Element().StyleColor, clWhite);
    QCOMPARE(e->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(e->text(), QStringLiteral("12a"));
    // The element fits itself to its caption and font, so its size has to match what the label
    // itself asks for.
    QCOMPARE(e->size(), e->sizeHint());
    // The panel now shows the element.
    QCOMPARE(MainForm->X_sSpinEdit->Value(), 40);
    QCOMPARE(MainForm->Y_sSpinEdit->Value(), 60);
}

void TestElementEditing::pressSelectsAndDragKeepsGrabbedPoint()
{
    TcxLabel* e = F::Create(100, 100);
    // Creation leaves the element selected; without this the press below would prove nothing about
    // selecting.
    MainForm->DeselectElement();
    QCOMPARE(MainForm->SelectedElement, nullptr);

    // Grab 30 pixels inside the left edge and drag to page x = 10.
    F::Press(F::At(e, QPoint(30, 5)));
    QCOMPARE(MainForm->SelectedElement, e);
    QVERIFY(MainForm->Dragging);
    // The offset is the grabbed point measured from the element's own corner. Each later move
    // subtracts it from the pointer position, so the element does not jump to put its corner under
    // the pointer.
    QCOMPARE(MainForm->DragOffsetX, 30);
    QCOMPARE(MainForm->DragOffsetY, 5);
    F::Move(F::OnPage(10, 50));
    // 10 - 30 = -20 across and 50 - 5 = 45 down. The element may hang over the page edge with a
    // negative position, while the X box, which does not go below 1, shows 1.
    QCOMPARE(e->Left(), -20);
    QCOMPARE(e->Top(), 45);
    QCOMPARE(e->pos(), QPoint(-20, 45));
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("1"));
    QCOMPARE(MainForm->Y_sSpinEdit->Text(), QStringLiteral("45"));
    CheckFrameOn(e);
    QCOMPARE(MainForm->StatusBar->PanelText(0), QStringLiteral("x=10; y=50"));

    F::Move(F::OnPage(300, 200));
    // The pointer is still over the same point of the element: 300 - 30 = 270 and 200 - 5 = 195
    // give the final position checked below.
    QCOMPARE(e->mapFrom(MainForm, F::OnPage(300, 200)), QPoint(30, 5));
    F::Release(F::OnPage(300, 200));
    QVERIFY(!MainForm->Dragging);
    QCOMPARE(MainForm->SelectedElement, e);
    QCOMPARE(e->pos(), QPoint(270, 195));
    CheckFrameOn(e);
}

void TestElementEditing::pressOnOtherElementMovesSelection()
{
    TcxLabel* a = F::Create(50, 50);
    TcxLabel* b = F::Create(300, 300);
    QCOMPARE(MainForm->SelectedElement, b);

    // One press has to do the whole handover: the menu leaves the old element, the new one gets
    // it, and the frame moves. The drag that follows, without a second press, must then carry the
    // new element.
    F::Press(F::At(a, QPoint(2, 2)));
    QCOMPARE(MainForm->SelectedElement, a);
    QCOMPARE(b->PopupMenu, nullptr);
    QCOMPARE(a->PopupMenu, MainForm->PopupMenu1);
    CheckFrameOn(a);
    // Grabbed at (2, 2), the element lands at 62 - 2 = 60 and 72 - 2 = 70.
    F::Move(F::OnPage(62, 72));
    QCOMPARE(a->pos(), QPoint(60, 70));
    QCOMPARE(b->pos(), QPoint(300, 300));
    F::Release(F::OnPage(62, 72));
}

void TestElementEditing::pressOnEmptyPageDeselects()
{
    TcxLabel* e = F::Create(100, 120);
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("100"));
    F::Click(F::OnPage(500, 300));
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QVERIFY(MainForm->Selection_Shape->isHidden());
    QCOMPARE(e->PopupMenu, nullptr);
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("1"));
    QCOMPARE(MainForm->Y_sSpinEdit->Text(), QStringLiteral("1"));
    // Deselecting puts both boxes back to 1. That change must not be taken for a typed coordinate,
    // or the element would jump to the page corner.
    QCOMPARE(e->pos(), QPoint(100, 120));
}

namespace {
// What the screen shows of an element's top edge: true when some pixel of the
// row is dark, i.e. the dashed frame is drawn there. Read from the window's
// screen image, not from a fresh render, which would repaint everything.
bool TopEdgeIsFramed(const TcxLabel* element)
{
    // The grabbed image starts at the window's corner, so the edge is mapped to window
    // coordinates. They index the image directly, which holds at a device pixel ratio of 1.
    const QPoint topLeft = element->mapTo(MainForm, QPoint(0, 0));
    const QImage shot = MainForm->screen()->grabWindow(MainForm->winId()).toImage();
    // The corner pixels are left out, so the vertical sides of a frame cannot count as its top
    // edge. An element 40 pixels wide is scanned from its second pixel to its 39th.
    for (int x = topLeft.x() + 1; x < topLeft.x() + element->width() - 1; ++x) {
        if (qGray(shot.pixel(x, topLeft.y())) < 128)
            return true;
    }
    return false;
}
} // namespace

void TestElementEditing::frameIsDrawnOnScreenAroundTheSelection()
{
    TcxLabel* a = F::Create(50, 50);
    TcxLabel* b = F::Create(300, 200);
    // A click on bare page removes the frame that creation left around the second element. Waiting
    // for it to vanish from the screen gives a known starting picture, as painting happens later
    // than the click.
    F::Click(F::OnPage(600, 100));
    QVERIFY(QTest::qWaitFor([&] { return !TopEdgeIsFramed(b); }));

    F::Click(F::At(a, QPoint(2, 2)));
    QVERIFY(QTest::qWaitFor([&] { return TopEdgeIsFramed(a); }));
    QVERIFY(!TopEdgeIsFramed(b));

    F::Click(F::At(b, QPoint(2, 2)));
    // Both conditions belong in one wait: the new frame can reach the screen before the old one is
    // wiped, and checking them one after the other could catch that moment between.
    QVERIFY(QTest::qWaitFor([&] { return TopEdgeIsFramed(b) && !TopEdgeIsFramed(a); }));
}

void TestElementEditing::pressOnPanelKeepsSelection()
{
    TcxLabel* e = F::Create(100, 120);
    // Unlike a press on bare page, a press on a panel has to keep the selection; otherwise
    // reaching for a box would lose the element it is meant to edit.
    F::Click(F::At(MainForm->GroupBox1, QPoint(150, 60)));
    F::Click(F::At(MainForm->GroupBox2, QPoint(200, 55)));
    QCOMPARE(MainForm->SelectedElement, e);
    CheckFrameOn(e);
}

void TestElementEditing::selectedRectangleIncludesFarEdges_data()
{
    QTest::addColumn<int>("dx"); // from the element's right edge (Left + Width)
    QTest::addColumn<int>("dy"); // from its bottom edge (Top + Height)
    QTest::addColumn<bool>("kept");
    // Left + Width is one pixel past the widget. For an element 40 wide at 200, the widget covers
    // 200 to 239, yet a press at 240 still keeps the selection and one at 241 drops it. The -3
    // keeps the other coordinate well inside, so each row tests one edge.
    QTest::newRow("right edge") << 0 << -3 << true;
    QTest::newRow("bottom edge") << -3 << 0 << true;
    QTest::newRow("corner") << 0 << 0 << true;
    QTest::newRow("right of it") << 1 << -3 << false;
    QTest::newRow("below it") << -3 << 1 << false;
}

void TestElementEditing::selectedRectangleIncludesFarEdges()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, kept);
    TcxLabel* e = F::Create(200, 200);
    const QPoint point(e->Left() + e->Width() + dx, e->Top() + e->Height() + dy);
    // For the edge rows this point is already outside the label, so the event does not go to it.
    // Keeping the selection depends on comparing the page point with the selected rectangle.
    F::Click(F::OnPage(point.x(), point.y()));
    QCOMPARE(MainForm->SelectedElement == e, kept);
    QCOMPARE(MainForm->Selection_Shape->isVisible(), kept);
}

void TestElementEditing::typedCoordinateIsNotClamped()
{
    TcxLabel* e = F::Create(10, 10);
    // While the box is being typed into, the element follows the raw text, even far off the page.
    F::TypeInto(MainForm->X_sSpinEdit, QStringLiteral("5000"));
    QVERIFY(MainForm->CoordEditing);
    QCOMPARE(e->Left(), 5000);
    QCOMPARE(MainForm->Selection_Shape->x(), 5000);
    F::LeaveBox();
    QVERIFY(!MainForm->CoordEditing);
    // Losing the focus brings the box back within its range, but that correction is not passed on:
    // the element stays at 5000 although the box now reads 794.
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("794"));
    QCOMPARE(e->Left(), 5000);
}

void TestElementEditing::boxesMoveElementOnlyWhileFocused()
{
    TcxLabel* e = F::Create(10, 10);
    // Set by code with no box focused: the element stays.
    MainForm->Y_sSpinEdit->SetValue(300);
    QCOMPARE(e->Top(), 10);

    F::TypeInto(MainForm->Y_sSpinEdit, QStringLiteral("40"));
    QCOMPARE(e->Top(), 40);

    // A drag while the box keeps the focus ends coordinate editing...
    F::Press(F::At(e, QPoint(1, 1)));
    F::Move(F::OnPage(101, 201));
    F::Release(F::OnPage(101, 201));
    QCOMPARE(e->pos(), QPoint(100, 200));
    // Pressing an element does not take the focus from the box. Focus alone therefore cannot
    // decide whether typing moves the element; the CoordEditing flag has to be cleared by the
    // drag.
    QVERIFY(MainForm->Y_sSpinEdit->hasFocus());
    QVERIFY(!MainForm->CoordEditing);
    // Keys go straight to the box that still holds the focus. Ctrl+A selects the old text so that
    // 77 replaces it, and the element must ignore the new value.
    QTest::keyClick(MainForm->Y_sSpinEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(MainForm->Y_sSpinEdit, QStringLiteral("77"));
    QCOMPARE(e->Top(), 200);

    // ...until the focus leaves a box and comes back.
    F::LeaveBox();
    F::TypeInto(MainForm->Y_sSpinEdit, QStringLiteral("77"));
    QCOMPARE(e->Top(), 77);
    QCOMPARE(MainForm->Selection_Shape->y(), 77);
}

void TestElementEditing::releaseAnywhereEndsDrag()
{
    TcxLabel* e = F::Create(100, 100);
    F::Press(F::At(e, QPoint(3, 3)));
    F::Move(F::OnPage(150, 150));
    QCOMPARE(e->pos(), QPoint(147, 147));
    // Out over the panels and let go there.
    const QPoint panel = F::At(MainForm->GroupBox1, QPoint(150, 60));
    // Moving over the panel leaves the element where it was last dragged on the page, and a
    // release there has to end the drag just as one on the page does.
    F::Move(panel);
    F::Release(panel);
    QVERIFY(!MainForm->Dragging);

    // Back over the page with no button held: the element stays put.
    F::Move(F::OnPage(400, 200));
    // If the release had been missed, Dragging would still be set and these moves would pull the
    // element along.
    F::Move(F::OnPage(420, 230));
    QCOMPARE(e->pos(), QPoint(147, 147));
    QCOMPARE(MainForm->SelectedElement, e);
}

void TestElementEditing::statusShowsPageCoordinatesWhileScrolled()
{
    QScrollBar* bar = MainForm->ScrollBox->verticalScrollBar();
    QVERIFY(bar->isVisible());
    bar->setValue(500);
    // Wait until the page has really moved in the view. The limit is well short of 500, so the
    // exact offset of the page does not matter.
    QTRY_VERIFY(MainForm->Zalt_QuickRep->mapTo(MainForm->ScrollBox->viewport(), QPoint(0, 0)).y() < -400);

    const QPoint inView = F::At(MainForm->ScrollBox->viewport(), QPoint(120, 80));
    // The expected text comes from Qt's own mapping, which includes the scroll offset: 80 pixels
    // down the view, with the page's top about 500 above it, is about 580 on the page.
    const QPoint expected = MainForm->Zalt_QuickRep->mapFrom(MainForm, inView);
    F::Move(inView);
    QCOMPARE(MainForm->StatusBar->PanelText(0), QStringLiteral("x=%1; y=%2").arg(expected.x()).arg(expected.y()));
    // Guards the test itself: without scrolling, the same point would be near 80 and the
    // comparison above would pass without proving anything.
    QVERIFY(expected.y() > 500);

    // Presses and releases update it too.
    F::Press(inView + QPoint(5, 5));
    QCOMPARE(MainForm->StatusBar->PanelText(0),
             QStringLiteral("x=%1; y=%2").arg(expected.x() + 5).arg(expected.y() + 5));
    F::Release(inView + QPoint(7, 7));
    QCOMPARE(MainForm->StatusBar->PanelText(0),
             QStringLiteral("x=%1; y=%2").arg(expected.x() + 7).arg(expected.y() + 7));
}

void TestElementEditing::statusKeepsTextOutsideWorkArea_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("vertical scroll bar") << "vbar";
    QTest::newRow("last four pixels before the right edge") << "strip";
    QTest::newRow("beside the page") << "beside";
    QTest::newRow("panel") << "panel";
}

void TestElementEditing::statusKeepsTextOutsideWorkArea()
{
    QFETCH(QString, where);
    // Puts a known text in the status bar, so that an unchanged text can be told from one that was
    // never set.
    F::Move(F::OnPage(20, 30));
    QCOMPARE(MainForm->StatusBar->PanelText(0), QStringLiteral("x=20; y=30"));

    QPoint target;
    QScrollArea* box = MainForm->ScrollBox;
    if (where == "vbar") {
        target = F::At(box->verticalScrollBar(), box->verticalScrollBar()->rect().center());
    } else if (where == "strip") {
        // Make the page wider than the view so that the strip lies on it.
        F::Pick(MainForm->PageSize_ComboBox, 1);
        // The vertical scroll bar takes its 16 pixels off the right side of the view only while it
        // is shown.
        const int v = box->verticalScrollBar()->isVisible() ? 16 : 0;
        // With a box 800 wide and the bar visible this is 800 - 16 - 2 = 782. A move there keeps
        // the old text, and the later move to 780 changes it.
        target = F::At(box, QPoint(box->width() - v - 2, 100));
        // The point must lie on the page; otherwise the text would be kept simply because there is
        // no page under the pointer, and the strip would go untested.
        QVERIFY(MainForm->Zalt_QuickRep->rect().contains(MainForm->Zalt_QuickRep->mapFrom(MainForm, target)));
    } else if (where == "beside") {
        target = F::OnPage(MainForm->Zalt_QuickRep->width() + 1, 100);
        // Likewise the point beside the page must still be inside the view, so that this row tests
        // the page's edge and not the edge of the view.
        QVERIFY(box->viewport()->rect().contains(box->viewport()->mapFrom(MainForm, target)));
    } else {
        target = F::At(MainForm->GroupBox2, QPoint(100, 50));
    }
    F::Move(target);
    QCOMPARE(MainForm->StatusBar->PanelText(0), QStringLiteral("x=20; y=30"));

    // One pixel further in, the strip is page again.
    if (where == "strip") {
        F::Move(target - QPoint(2, 0));
        QVERIFY(MainForm->StatusBar->PanelText(0) != QStringLiteral("x=20; y=30"));
    }
}

void TestElementEditing::deletionRenumbersTags_data()
{
    QTest::addColumn<int>("victim");
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("first, button") << 0 << false;
    QTest::newRow("middle, button") << 1 << false;
    QTest::newRow("last, menu") << 2 << true;
    QTest::newRow("first, menu") << 0 << true;
}

void TestElementEditing::deletionRenumbersTags()
{
    QFETCH(int, victim);
    QFETCH(bool, byMenu);
    QList<TcxLabel*> made;
    for (int i = 0; i < 3; ++i)
        made << F::Create(10 + 150 * i, 10 + 150 * i);
    TcxLabel* target = made[victim];
    // The last element made is the selected one, so the victim has to be picked explicitly in the
    // other rows.
    F::Click(F::At(target, QPoint(2, 2)));
    QCOMPARE(MainForm->SelectedElement, target);

    if (byMenu) {
        F::Click(F::At(target, QPoint(2, 2)), Qt::RightButton);
        QTRY_VERIFY(MainForm->PopupMenu1->isVisible());
        // Through the menu's own window, as the pointer would: the item lies
        // over the page, away from the element.
        QWindow* menu = MainForm->PopupMenu1->windowHandle();
        const QPoint item = MainForm->PopupMenu1->actionGeometry(MainForm->N1).center();
        // The item has to lie over the work area for this to be a real test: a press there
        // mistaken for one on bare page would deselect the element before the command could delete
        // it.
        QVERIFY(MainForm->IsInWorkArea(menu->mapToGlobal(item)));
        QTest::mouseClick(menu, Qt::LeftButton, {}, item);
        QTRY_VERIFY(!MainForm->PopupMenu1->isVisible());
    } else {
        F::ClickWidget(MainForm->Button1);
    }
    made.removeAt(victim);

    QCOMPARE(MainForm->Zalt_QuickRep->Elements(), made);
    // Tags close up after a deletion. Removing the first of 1, 2, 3 leaves elements tagged 2 and
    // 3, which become 1 and 2 in the same order.
    QCOMPARE(Tags(), (QList<int>{1, 2}));
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QVERIFY(MainForm->Selection_Shape->isHidden());
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("1"));
    QCOMPARE(MainForm->Y_sSpinEdit->Text(), QStringLiteral("1"));

    // The next element takes the next free ordinal, never a repeat.
    F::ClickWidget(MainForm->New_Button);
    QCOMPARE(Tags(), (QList<int>{1, 2, 3}));
}

void TestElementEditing::deleteWithNothingSelected()
{
    F::Create(10, 10);
    MainForm->DeselectElement();
    // With no selection the delete button has to do nothing, rather than fall back on the last
    // element or use a null pointer.
    F::ClickWidget(MainForm->Button1);
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 1);
}

void TestElementEditing::menuOnlyOnSelectedElement()
{
    TcxLabel* a = F::Create(50, 50);
    TcxLabel* b = F::Create(300, 300);
    QCOMPARE(MainForm->SelectedElement, b);

    F::Click(F::At(a, QPoint(2, 2)), Qt::RightButton);
    // An absence cannot be waited for, so a menu opened by mistake is given a moment to appear
    // before the check.
    QTest::qWait(20);
    QVERIFY(!MainForm->PopupMenu1->isVisible());
    QCOMPARE(MainForm->SelectedElement, b);

    F::Click(F::At(b, QPoint(2, 2)), Qt::RightButton);
    QTRY_VERIFY(MainForm->PopupMenu1->isVisible());
    QCOMPARE(MainForm->PopupMenu1->actions().first()->text(), QStringLiteral("удалить"));
    // Close the menu without choosing anything; the count below confirms that opening it deletes
    // nothing.
    MainForm->PopupMenu1->close();
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 2);
}

void TestElementEditing::panelEditsSelectedElement()
{
    TcxLabel* e = F::Create(20, 20);
    // Sizes are compared with earlier ones rather than with fixed numbers, because exact text
    // widths depend on the installed fonts.
    const int narrow = e->width();
    F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("0000000042"));
    QCOMPARE(e->Caption(), QStringLiteral("0000000042"));
    QVERIFY(e->width() > narrow);
    CheckFrameOn(e);

    const int low = e->height();
    F::TypeInto(MainForm->FontSize_sDecimalSpinEdit, QStringLiteral("24"));
    QCOMPARE(e->Font().Size(), 24);
    QVERIFY(e->height() > low);
    CheckFrameOn(e);

    const int other = MainForm->Font_ComboBox->findText(QStringLiteral("DejaVu Serif"));
    // findText gives -1 when the family is not installed. Stop here in that case, since picking -1
    // would only produce a confusing failure further on.
    QVERIFY(other >= 0);
    F::Pick(MainForm->Font_ComboBox, other);
    QCOMPARE(e->Font().Name, QStringLiteral("DejaVu Serif"));
    // QFontInfo reports the font actually used for drawing, so a silent substitution fails here
    // even when the stored name is right.
    QCOMPARE(QFontInfo(e->font()).family(), QStringLiteral("DejaVu Serif"));
    CheckFrameOn(e);

    // With nothing selected the panel only holds defaults for the next one.
    MainForm->DeselectElement();
    F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("7"));
    QCOMPARE(e->Caption(), QStringLiteral("0000000042"));
}

void TestElementEditing::colourChangesOnlyTheText()
{
    TcxLabel* e = F::Create(20, 20);
    const QRect frame = MainForm->Selection_Shape->geometry();
    // The answer has to be arranged before the click: the colour dialog is modal, and the click
    // does not return until it has been closed.
    F::AnswerDialog<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        dialog->accept();
    });
    F::ClickWidget(MainForm->sColorSelect);
    QVERIFY(!QApplication::activeModalWidget());
    // Red 10, green 20 and blue 30 (hex) are stored with blue in the high byte, hence 302010. The
    // palette check below confirms that they are turned back correctly for drawing.
    QCOMPARE(e->Font().Color, 0x302010);
    QCOMPARE(e->palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
    QCOMPARE(MainForm->Selection_Shape->geometry(), frame);
}

void TestElementEditing::unknownFontLeavesListUnselected()
{
    TcxLabel* e = F::Create(20, 20);
    e->SetFontName(QStringLiteral("No Such Family"));
    // The name was set on the element behind the panel's back. Deselecting and clicking again
    // makes the panel load it anew.
    MainForm->DeselectElement();
    F::Click(F::At(e, QPoint(2, 2)));
    QCOMPARE(MainForm->SelectedElement, e);
    QCOMPARE(MainForm->Font_ComboBox->currentIndex(), -1);
    // Clearing the list's choice must not be written back, or merely selecting such an element
    // would lose its font name.
    QCOMPARE(e->Font().Name, QStringLiteral("No Such Family"));

    // "arial" is not "Arial": the match is exact.
    e->SetFontName(QStringLiteral("arial"));
    MainForm->DeselectElement();
    F::Click(F::At(e, QPoint(2, 2)));
    QCOMPARE(MainForm->Font_ComboBox->currentIndex(), -1);
}

void TestElementEditing::snapshotAndApplyLayout()
{
    F::Create(31, 22);
    MainForm->StartVal_Edit->setText(QStringLiteral("0500"));
    F::Create(100, 200);
    F::Pick(MainForm->PageSize_ComboBox, 1);

    // The snapshot is a separate value: the changes made to it below reach the page only through
    // ApplyLayout.
    PageLayout layout = MainForm->Zalt_QuickRep->Snapshot();
    QCOMPARE(layout.Page.PaperSize(), TQRPaperSize::A3);
    QCOMPARE(int(layout.Elements.size()), 2);
    QCOMPARE(layout.Elements[0].Tag, 1);
    QCOMPARE(layout.Elements[0].Left, 31);
    QCOMPARE(layout.Elements[0].Top, 22);
    QCOMPARE(layout.Elements[1].Caption, QStringLiteral("0500"));
    QCOMPARE(layout.Elements[1].Tag, 2);
    QCOMPARE(layout.Elements[1].Font.Height, -13);
    QCOMPARE(layout.Elements[1].Font.Color, clBlack);

    // Replacing: the old elements go, the frame stays first, the page takes
    // the layout's settings, the elements keep their tags.
    MainForm->DeselectElement();
    layout.Page.SetPaperSize(TQRPaperSize::Custom);
    layout.Page.SetWidth(150);
    // A tag out of sequence shows that the layout's tags are taken as they are, without the
    // renumbering that a deletion does.
    layout.Elements[0].Tag = 7;
    MainForm->Zalt_QuickRep->ApplyLayout(layout);
    const QList<TcxLabel*> elements = MainForm->Zalt_QuickRep->Elements();
    QCOMPARE(elements.size(), 2);
    QCOMPARE(MainForm->Zalt_QuickRep->children().first(), MainForm->Selection_Shape);
    QCOMPARE(elements[0]->Tag(), 7);
    QCOMPARE(elements[0]->pos(), QPoint(31, 22));
    QCOMPARE(MainForm->Zalt_QuickRep->width(), MillimetresToPixels(150));
    // Applying a layout and taking it again has to give an equal one, so no field may be lost or
    // adjusted on the way.
    QCOMPARE(MainForm->Zalt_QuickRep->Snapshot(), layout);

    // Hooked, a replaced element is selected and dragged like a created one.
    for (TcxLabel* e : elements)
        MainForm->HookElementHandlers(e);
    F::Press(F::At(elements[1], QPoint(1, 1)));
    QCOMPARE(MainForm->SelectedElement, elements[1]);
    F::Move(F::OnPage(51, 61));
    F::Release(F::OnPage(51, 61));
    QCOMPARE(elements[1]->pos(), QPoint(50, 60));
}

// The test class is declared in a source file, so its generated moc code has to be included at the
// end of this same file.
ZIFFERON_GUI_TEST_MAIN(TestElementEditing)
#include "test_element_editing.moc"
