#include "tests/support/MainWindowFixture.h"
#include "window/dialogs/TFormImageCommand.h"
#include "window/dialogs/TPdfExportCommand.h"
#include "window/dialogs/TSheetCommands.h"

#include <QAccessible>
#include <QTemporaryDir>

using F = MainWindowFixture;

// The page worked by keyboard alone: reached by Tab, its elements selected
// as a click selects them, moved as a drag moves them, deleted, deselected;
// and the window's command keys.
class TestPageKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { F::Open(); }
    void cleanup();

    void tabReachesPageAfterPanels();
    void tabSelectsInReadingOrderAsAClick();
    void arrowsWithNothingSelectedSelect();
    void arrowsMoveAsADrag_data();
    void arrowsMoveAsADrag();
    void savedFileEqualsMouseMadeOne();
    void leavingATypedBoxForThePageClampsAsAClickElsewhere();
    void deleteAndEscape();
    void viewFollowsSelectionAndPagesScroll();
    void selectionIsAnnounced();
    void commandKeys_data();
    void commandKeys();
};

namespace {
// Everything a selection shows: the element, the panel, the frame, the menu,
// the status bar.
struct Shown
{
    TcxLabel* selected;
    QString startValue, x, y, fontSize, status;
    int fontIndex;
    QRect frame;
    bool frameVisible;
    bool menu;
    bool dragging;
    bool operator==(const Shown&) const = default;
};

Shown Now()
{
    TMainForm* m = MainForm;
    return { m->SelectedElement, m->StartVal_Edit->text(), m->X_sSpinEdit->Text(),
        m->Y_sSpinEdit->Text(), m->FontSize_sDecimalSpinEdit->Text(), m->StatusBar->PanelText(0),
        m->Font_ComboBox->currentIndex(), m->Selection_Shape->geometry(),
        m->Selection_Shape->isVisible(),
        m->SelectedElement && m->SelectedElement->PopupMenu == m->PopupMenu1, m->Dragging };
}

QString Describe(const Shown& s)
{
    return QStringLiteral("%1 [%2] x=%3 y=%4 size=%5 status=%6 frame=%7,%8 %9x%10 %11")
        .arg(s.selected ? QStringLiteral("selected") : QStringLiteral("none"), s.startValue, s.x,
            s.y, s.fontSize, s.status)
        .arg(s.frame.x())
        .arg(s.frame.y())
        .arg(s.frame.width())
        .arg(s.frame.height())
        .arg(s.frameVisible);
}

void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), mods);
}

// Tabs from the printing panel's last control onto the page.
void FocusPage()
{
    MainForm->StartPause_Button->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), MainForm->Zalt_QuickRep);
}

// A new element from the panel, which holds no element's values meanwhile.
TcxLabel* Make(int x, int y, const QString& value, int fontSize = 10)
{
    MainForm->DeselectElement();
    MainForm->FontSize_sDecimalSpinEdit->SetValue(fontSize);
    MainForm->StartVal_Edit->setText(value);
    return F::Create(x, y);
}
} // namespace

void TestPageKeyboard::cleanup()
{
    F::Close();
}

void TestPageKeyboard::tabReachesPageAfterPanels()
{
    // Tab through every control: the page comes after the last panel control.
    MainForm->RadioButton1->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited;
    for (int i = 0; i < 40 && !visited.contains(QApplication::focusWidget()); ++i) {
        visited << QApplication::focusWidget();
        Key(Qt::Key_Tab);
    }
    QVERIFY(visited.contains(MainForm->Zalt_QuickRep));
    QCOMPARE(visited.at(visited.indexOf(MainForm->Zalt_QuickRep) - 1), MainForm->StartPause_Button);
    // With no element, Tab leaves the page again, the view staying where it
    // was, and Shift+Tab comes back.
    FocusPage();
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), MainForm->RadioButton1);
    QCOMPARE(MainForm->ScrollBox->verticalScrollBar()->value(), 0);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), MainForm->Zalt_QuickRep);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), MainForm->StartPause_Button);

    // A click on the page still leaves the focus where it was.
    MainForm->StartVal_Edit->setFocus(Qt::MouseFocusReason);
    F::Click(F::OnPage(300, 300));
    QCOMPARE(QApplication::focusWidget(), MainForm->StartVal_Edit);
}

void TestPageKeyboard::tabSelectsInReadingOrderAsAClick()
{
    // Rows top to bottom, each left to right: B A / C.
    TcxLabel* a = Make(300, 52, QStringLiteral("000200"), 14);
    TcxLabel* b = Make(50, 50, QStringLiteral("000100"));
    TcxLabel* c = Make(100, 200, QStringLiteral("000300"));
    const QList<TcxLabel*> order { b, a, c };

    // What a click on each element's corner shows.
    QList<Shown> clicked;
    for (TcxLabel* e : order) {
        F::Click(F::OnPage(e->Left(), e->Top()));
        clicked << Now();
        QCOMPARE(clicked.last().selected, e);
    }
    F::Click(F::OnPage(600, 300));
    QCOMPARE(MainForm->SelectedElement, nullptr);

    FocusPage();
    for (int i = 0; i < order.size(); ++i) {
        Key(Qt::Key_Tab);
        QVERIFY2(Now() == clicked[i], qPrintable(Describe(Now())));
        QCOMPARE(QApplication::focusWidget(), MainForm->Zalt_QuickRep);
    }
    // Past the last one the focus moves on; the selection stays, as after a
    // click on a panel.
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), MainForm->RadioButton1);
    QCOMPARE(MainForm->SelectedElement, c);

    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), MainForm->Zalt_QuickRep);
    for (int i = order.size() - 2; i >= 0; --i) {
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(Now() == clicked[i], qPrintable(Describe(Now())));
    }
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), MainForm->StartPause_Button);
    QCOMPARE(MainForm->SelectedElement, b);
}

void TestPageKeyboard::arrowsWithNothingSelectedSelect()
{
    TcxLabel* first = Make(40, 30, QStringLiteral("1"));
    TcxLabel* last = Make(40, 300, QStringLiteral("2"));
    FocusPage();
    Key(Qt::Key_Escape);
    Key(Qt::Key_Down);
    QCOMPARE(MainForm->SelectedElement, first);
    QCOMPARE(first->pos(), QPoint(40, 30));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Left);
    QCOMPARE(MainForm->SelectedElement, last);
    QCOMPARE(last->pos(), QPoint(40, 300));
}

void TestPageKeyboard::arrowsMoveAsADrag_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QList<int>>("keys"); // key codes, Shift added as the negative code
    QTest::addColumn<QPoint>("end");
    const int shiftRight = -int(Qt::Key_Right);
    const int shiftDown = -int(Qt::Key_Down);
    const int shiftLeft = -int(Qt::Key_Left);
    QTest::newRow("one pixel each way") << QPoint(100, 100)
                                        << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Down,
                                               Qt::Key_Up, Qt::Key_Up, Qt::Key_Left }
                                        << QPoint(101, 99);
    QTest::newRow("ten with Shift")
        << QPoint(100, 100) << QList<int> { shiftRight, shiftDown, shiftDown } << QPoint(110, 120);
    // The grabbed corner stays on the page, as the pointer of a drag does.
    QTest::newRow("stops at the left edge")
        << QPoint(5, 100) << QList<int> { shiftLeft, Qt::Key_Left } << QPoint(0, 100);
    QTest::newRow("stops at the right edge")
        << QPoint(788, 100) << QList<int> { shiftRight, Qt::Key_Right } << QPoint(793, 100);
    QTest::newRow("stops at the top edge")
        << QPoint(100, 5) << QList<int> { -int(Qt::Key_Up), Qt::Key_Up } << QPoint(100, 0);
}

void TestPageKeyboard::arrowsMoveAsADrag()
{
    QFETCH(QPoint, start);
    QFETCH(QList<int>, keys);
    QFETCH(QPoint, end);

    // The same way by mouse first, in a window of its own: grab the corner,
    // drag it to the end point.
    TcxLabel* dragged = Make(start.x(), start.y(), QStringLiteral("000100"));
    F::Press(F::OnPage(start.x(), start.y()));
    F::Move(F::OnPage(end.x(), end.y()));
    F::Release(F::OnPage(end.x(), end.y()));
    QCOMPARE(dragged->pos(), end);
    Shown byMouse = Now();
    byMouse.selected = nullptr; // of a window about to go
    const LayoutElement draggedValues = dragged->Element();
    F::Close();
    F::Open();

    TcxLabel* e = Make(start.x(), start.y(), QStringLiteral("000100"));
    FocusPage();
    for (int key : keys)
        Key(std::abs(key), key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(e->pos(), end);
    QCOMPARE(e->Element(), draggedValues);
    Shown byKeys = Now();
    QCOMPARE(byKeys.selected, e);
    byKeys.selected = nullptr;
    QVERIFY2(byKeys == byMouse, qPrintable(Describe(byKeys)));
    QVERIFY(!MainForm->CoordEditing);
}

void TestPageKeyboard::savedFileEqualsMouseMadeOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto save = [&](const QString& name) {
        F::AnswerFileDialog(dir.filePath(name));
        F::RunCommand(MainForm->N5);
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    TcxLabel* first = Make(100, 100, QStringLiteral("000100"));
    Make(400, 500, QStringLiteral("000500"));
    F::Press(F::OnPage(first->Left(), first->Top()));
    F::Move(F::OnPage(120, 87));
    F::Release(F::OnPage(120, 87));
    const QByteArray byMouse = save(QStringLiteral("mouse.zif"));
    QVERIFY(byMouse.contains("Left = 120"));
    F::Close();
    F::Open();

    Make(100, 100, QStringLiteral("000100"));
    Make(400, 500, QStringLiteral("000500"));
    FocusPage();
    Key(Qt::Key_Escape);
    Key(Qt::Key_Tab);
    QCOMPARE(MainForm->SelectedElement->Caption(), QStringLiteral("000100"));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Up);
    QCOMPARE(save(QStringLiteral("keys.zif")), byMouse);
}

void TestPageKeyboard::leavingATypedBoxForThePageClampsAsAClickElsewhere()
{
    TcxLabel* e = Make(10, 10, QStringLiteral("000100"));
    F::TypeInto(MainForm->X_sSpinEdit, QStringLiteral("5000"));
    QCOMPARE(e->Left(), 5000);
    // Tab on through the panels to the page: the box's exit handler runs
    // first, then its clamp, which moves nothing.
    for (int i = 0; i < 30 && QApplication::focusWidget() != MainForm->Zalt_QuickRep; ++i)
        Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), MainForm->Zalt_QuickRep);
    QVERIFY(!MainForm->CoordEditing);
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("794"));
    QCOMPARE(e->Left(), 5000);
    // Off the page, an arrow never takes it further off; back towards it, it moves.
    Key(Qt::Key_Right);
    QCOMPARE(e->Left(), 5000);
    Key(Qt::Key_Left);
    QCOMPARE(e->Left(), 4999);
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("794"));
}

void TestPageKeyboard::deleteAndEscape()
{
    QList<TcxLabel*> made;
    for (int i = 0; i < 3; ++i)
        made << Make(10 + 150 * i, 10 + 150 * i, QString::number(i));
    FocusPage();
    // Delete with nothing selected does nothing, like Удалить.
    Key(Qt::Key_Escape);
    QCOMPARE(MainForm->SelectedElement, nullptr);
    Key(Qt::Key_Delete);
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 3);

    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    QCOMPARE(MainForm->SelectedElement, made[1]);
    QPointer<TcxLabel> victim = made[1];
    Key(Qt::Key_Delete);
    QVERIFY(!victim);
    QCOMPARE(MainForm->Zalt_QuickRep->Elements(), (QList<TcxLabel*> { made[0], made[2] }));
    QCOMPARE(made[0]->Tag(), 1);
    QCOMPARE(made[2]->Tag(), 2);
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QVERIFY(MainForm->Selection_Shape->isHidden());
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), MainForm->Zalt_QuickRep);

    // Escape shows what a click on the empty page shows.
    F::Click(F::At(made[2], QPoint(0, 0)));
    F::Click(F::OnPage(600, 300));
    Shown byClick = Now();
    F::Click(F::At(made[2], QPoint(0, 0)));
    Key(Qt::Key_Escape);
    Shown byKey = Now();
    byKey.status = byClick.status;
    QVERIFY2(byKey == byClick, qPrintable(Describe(byKey)));
    QCOMPARE(made[2]->PopupMenu, nullptr);
    QCOMPARE(made[2]->pos(), QPoint(310, 310));

    // Once more, and the focus leaves the page with nothing selected: the
    // panel's values are the next element's again.
    QCOMPARE(QApplication::focusWidget(), MainForm->Zalt_QuickRep);
    Key(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), MainForm->RadioButton1);
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QCOMPARE(MainForm->ScrollBox->verticalScrollBar()->value(), 0);
}

void TestPageKeyboard::viewFollowsSelectionAndPagesScroll()
{
    QScrollBar* bar = MainForm->ScrollBox->verticalScrollBar();
    QVERIFY(bar->isVisible());
    TcxLabel* low = Make(100, 1000, QStringLiteral("000900"));
    FocusPage();
    Key(Qt::Key_Escape);
    QCOMPARE(bar->value(), 0);

    // Page Down with nothing selected scrolls; Page Up back.
    Key(Qt::Key_PageDown);
    QCOMPARE(bar->value(), bar->pageStep());
    Key(Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);

    const auto visible = [](const TcxLabel* e) {
        const QRect view = MainForm->ScrollBox->viewport()->rect();
        return view.contains(
            QRect(e->mapTo(MainForm->ScrollBox->viewport(), QPoint(0, 0)), e->size()));
    };
    QVERIFY(!visible(low));
    Key(Qt::Key_Tab);
    QCOMPARE(MainForm->SelectedElement, low);
    QVERIFY(visible(low));
    // Selected, Page Down leaves the view on the element.
    const int at = bar->value();
    Key(Qt::Key_PageDown);
    QCOMPARE(bar->value(), at);
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(low->Top(), 1100);
    QVERIFY(visible(low));
}

void TestPageKeyboard::selectionIsAnnounced()
{
    Make(40, 30, QStringLiteral("000100"));
    Make(300, 30, QStringLiteral("000200"));
    F::Click(F::OnPage(600, 300));
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(MainForm->Zalt_QuickRep);

    // What a screen reader is told has the focus, and how it is named.
    FocusPage();
    QCOMPARE(page->focusChild(), page);
    Key(Qt::Key_Tab);
    QAccessibleInterface* focused = page->focusChild();
    QVERIFY(focused && focused != page);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("000100, X 40, Y 30"));
    QCOMPARE(int(focused->role()), int(QAccessible::ListItem));
    QVERIFY(focused->state().focused);
    QVERIFY(focused->state().selected);
    QCOMPARE(focused->parent(), page);

    Key(Qt::Key_Right);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("000100, X 41, Y 30"));
    Key(Qt::Key_Tab);
    QCOMPARE(page->focusChild()->text(QAccessible::Name), QStringLiteral("000200, X 300, Y 30"));
    QVERIFY(!focused->state().selected);
    QVERIFY(!focused->state().focused);

    // Deselected, the page itself has the focus again.
    Key(Qt::Key_Escape);
    QCOMPARE(page->focusChild(), page);
    // Away from the page the selected element keeps its selection, not the focus.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Key(Qt::Key_Tab);
    QAccessibleInterface* selected = page->focusChild();
    MainForm->StartVal_Edit->setFocus(Qt::TabFocusReason);
    QVERIFY(selected->state().selected);
    QVERIFY(!selected->state().focused);
}

void TestPageKeyboard::commandKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("action"); // what the key triggers
    QTest::newRow("Ctrl+N: Новый") << int(Qt::Key_N) << QByteArray("N3");
    QTest::newRow("Ctrl+S: Сохранить") << int(Qt::Key_S) << QByteArray("N5");
    QTest::newRow("Ctrl+O: Загрузить") << int(Qt::Key_O) << QByteArray("N6");
    QTest::newRow("Ctrl+P: Просмотр") << int(Qt::Key_P) << QByteArray("Preview_Action");
    QTest::newRow("Ctrl+E: Экспорт в PDF") << int(Qt::Key_E) << QByteArray("ExportPdf_Action");
    QTest::newRow("Ctrl+R: Допечатать") << int(Qt::Key_R) << QByteArray("Reprint_Action");
    QTest::newRow("Ctrl+I: Изображение бланка") << int(Qt::Key_I) << QByteArray("FormImage_Action");
}

void TestPageKeyboard::commandKeys()
{
    QFETCH(int, key);
    QFETCH(QByteArray, action);
    auto* command = MainForm->findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY(command);
    Make(40, 30, QStringLiteral("000100"));
    QSignalSpy triggered(command, &QAction::triggered);
    // Whatever the command opens, a dialog or an error box, is closed
    // unanswered.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start();
    FocusPage();
    Key(key, Qt::ControlModifier);
    QTRY_COMPARE(triggered.count(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    closer.stop();
    if (action == "N3")
        QVERIFY(MainForm->Zalt_QuickRep->Elements().isEmpty());
    else
        QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 1);
    if (auto* preview = MainForm->SheetCommands->Preview())
        preview->close();
}

ZIFFERON_GUI_TEST_MAIN(TestPageKeyboard)
#include "test_page_keyboard.moc"
