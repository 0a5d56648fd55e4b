/*
 * Checks the main window as it stands right after opening, then how it answers to resizing, menu
 * commands and a failing click handler. Qt Test calls the private slots of TestMainWindow as tests
 * and runs a slot that has a matching _data function once for each row of its table.
 * MainWindowFixture opens a window before each run and closes it afterwards, so a test can change
 * MainForm without passing that state on. Expected positions, texts and ranges are literals, and a
 * deliberate change to the window's layout has to be repeated here.
 */
#include "tests/support/MainWindowFixture.h"

#include "model/Exceptions.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTimer>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again before each data row, so the 23
    // rows of controls() open the window 23 times.
    void init() { MainWindowFixture::Open(); }
    // Runs after a failed check too, because a failing QVERIFY or QCOMPARE merely returns from the
    // test function.
    void cleanup() { MainWindowFixture::Close(); }

    void controls_data();
    void controls();
    void labels_data();
    void labels();
    void defaultsAndLimits();
    void frameAndStatusBar();
    void menus();
    void resizeGrowsOnlyTheScrollBox();
    void fontListHasArialSelected();
    void forms();
    void aboutBoxIsModal();
    void exitEndsTheLoop();
    void errorBoxAddsFullStop_data();
    void errorBoxAddsFullStop();
};

void TestMainWindow::controls_data()
{
    // The columns must stand in the order in which a row streams its values, and their types must
    // match those named in QFETCH.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // The object name doubles as the row's tag, so a failure report names the control. The
    // geometry is x, y, width, height relative to the parent, not to the window.
    auto row = [](const char* name, const char* parent, QRect geometry, const QString& caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry << caption;
    };
    // The three boxes stand in a row with 2-pixel gaps: 3 + 166 + 2 = 171, then 171 + 343 + 2 =
    // 516. The last one ends at 516 + 301 = 817, which is also the width of the scroll box.
    row("GroupBox1", "ClientArea", {3, 3, 166, 118}, QStringLiteral(" Параметры страницы "));
    row("GroupBox2", "ClientArea", {171, 3, 343, 118}, QStringLiteral(" Нумерующий элемент  "));
    row("GroupBox3", "ClientArea", {516, 3, 301, 118}, QStringLiteral(" Печать "));
    row("ScrollBox", "ClientArea", {0, 123, 817, 359}, QString());
    row("RadioButton1", "GroupBox1", {12, 17, 70, 17}, QStringLiteral("Портрет"));
    row("RadioButton2", "GroupBox1", {12, 38, 70, 17}, QStringLiteral("Альбом"));
    row("PageSize_ComboBox", "GroupBox1", {87, 33, 73, 21}, QStringLiteral("А4"));
    row("PageWidth_sDecimalSpinEdit", "GroupBox1", {87, 64, 55, 21}, QStringLiteral("210"));
    row("PageHeight_sDecimalSpinEdit", "GroupBox1", {87, 91, 55, 21}, QStringLiteral("297"));
    row("Font_ComboBox", "GroupBox2", {48, 18, 286, 21}, QStringLiteral("Arial"));
    row("FontSize_sDecimalSpinEdit", "GroupBox2", {120, 42, 58, 23}, QStringLiteral("10"));
    row("StartVal_Edit", "GroupBox2", {120, 66, 94, 21}, QStringLiteral("000000"));
    row("sColorSelect", "GroupBox2", {120, 93, 23, 22}, QString());
    row("X_sSpinEdit", "GroupBox2", {249, 42, 58, 21}, QStringLiteral("1"));
    row("Y_sSpinEdit", "GroupBox2", {249, 66, 58, 21}, QStringLiteral("1"));
    row("New_Button", "GroupBox2", {210, 94, 57, 19}, QStringLiteral("Создать"));
    row("Button1", "GroupBox2", {276, 94, 57, 19}, QStringLiteral("Удалить"));
    row("ComboBox1", "GroupBox3", {60, 19, 235, 21}, QString());
    row("PageCount_sSpinEdit", "GroupBox3", {99, 45, 58, 21}, QStringLiteral("1"));
    row("CopyCount_sSpinEdit", "GroupBox3", {99, 69, 58, 21}, QStringLiteral("1"));
    row("ReverseMode_CheckBox", "GroupBox3", {177, 51, 115, 17}, QStringLiteral("С конца"));
    row("SingleTaskPrinting_CheckBox", "GroupBox3", {8, 96, 148, 17}, QStringLiteral("Печать одним заданием"));
    row("StartPause_Button", "GroupBox3", {180, 75, 112, 37}, QStringLiteral("Старт"));
}

void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    // findChild searches the whole tree below MainForm, so the parent is compared separately; a
    // control moved into another group box would still be found here.
    auto* control = MainForm->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);

    // Each kind of control keeps its visible text behind a different getter. The colour selector
    // is kept out of the button branch, and a control that matches no branch, such as the scroll
    // box, leaves text null. QString treats null and empty as equal, so such rows expect
    // QString().
    QString text;
    if (auto* box = qobject_cast<QGroupBox*>(control))
        text = box->title();
    else if (auto* button = qobject_cast<QAbstractButton*>(control); button && !qobject_cast<TsColorSelect*>(control))
        text = button->text();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        text = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        text = edit->text();
    else if (auto* spin = qobject_cast<TsSpinEditBase*>(control))
        text = spin->Text();
    QCOMPARE(text, caption);
}

void TestMainWindow::labels_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("position");

    // The parent is streamed as a plain literal, which Qt Test stores as a QString, matching the
    // column type.
    QTest::newRow("Размер") << "GroupBox1" << QStringLiteral("Размер") << QPoint(87, 18);
    QTest::newRow("Ширина") << "GroupBox1" << QStringLiteral("Ширина") << QPoint(39, 69);
    QTest::newRow("Высота") << "GroupBox1" << QStringLiteral("Высота") << QPoint(39, 96);
    QTest::newRow("Шрифт") << "GroupBox2" << QStringLiteral("Шрифт") << QPoint(9, 26);
    QTest::newRow("Размер:") << "GroupBox2" << QStringLiteral("Размер:") << QPoint(9, 47);
    QTest::newRow("Стартовое значение:") << "GroupBox2" << QStringLiteral("Стартовое значение:") << QPoint(9, 72);
    QTest::newRow("Цвет:") << "GroupBox2" << QStringLiteral("Цвет:") << QPoint(9, 99);
    QTest::newRow("X:") << "GroupBox2" << QStringLiteral("X:") << QPoint(234, 51);
    QTest::newRow("Y:") << "GroupBox2" << QStringLiteral("Y:") << QPoint(234, 72);
    QTest::newRow("Принтер:") << "GroupBox3" << QStringLiteral("Принтер:") << QPoint(9, 18);
    QTest::newRow("Кол-во страниц:") << "GroupBox3" << QStringLiteral("Кол-во страниц:") << QPoint(10, 51);
    QTest::newRow("Кол-во копий:") << "GroupBox3" << QStringLiteral("Кол-во копий:") << QPoint(10, 75);
}

void TestMainWindow::labels()
{
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QPoint, position);

    auto* box = MainForm->findChild<QGroupBox*>(parent);
    QVERIFY(box);
    // Labels are looked up by text and position together, among the direct children of the group
    // box. The match is exact, so "Размер" does not match "Размер:".
    bool found = false;
    for (auto* label : box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->text() == text && label->pos() == position)
            found = true;
    }
    QVERIFY2(found, qPrintable(text));
    // With the window's font the text does not run into a control.
    for (auto* label : box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->text() != text)
            continue;
        // Only the size of the bounding rectangle is used, because its own origin is relative to
        // the text's baseline. "Стартовое значение:" starts at x = 9 and StartVal_Edit at x = 120,
        // so the text may be up to 111 pixels wide; at 112 the rectangles intersect and the row
        // fails.
        const QRect textRect(label->pos(), label->fontMetrics().boundingRect(text).size());
        for (auto* control : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QLabel*>(control))
                QVERIFY2(!textRect.intersects(control->geometry()), qPrintable(control->objectName()));
        }
    }
}

void TestMainWindow::defaultsAndLimits()
{
    QVERIFY(MainForm->RadioButton1->isChecked());
    QVERIFY(!MainForm->RadioButton2->isChecked());
    QCOMPARE(MainForm->PageSize_ComboBox->count(), 3);
    QCOMPARE(MainForm->PageSize_ComboBox->itemText(0), QStringLiteral("\u04104"));
    QCOMPARE(MainForm->PageSize_ComboBox->itemText(1), QStringLiteral("\u04103"));
    QCOMPARE(MainForm->PageSize_ComboBox->itemText(2), QStringLiteral("Др..."));

    // A failed QCOMPARE returns from the lambda and not from the test function, so the checks
    // after the call still run.
    auto decimal = [](TsDecimalSpinEdit* b, double v, double lo, double hi) {
        QCOMPARE(b->Value(), v);
        QCOMPARE(b->MinValue(), lo);
        QCOMPARE(b->MaxValue(), hi);
        QCOMPARE(b->DecimalPlaces(), 0);
        QCOMPARE(b->Increment(), 1.0);
    };
    auto integer = [](TsSpinEdit* b, int v, int lo, int hi) {
        QCOMPARE(b->Value(), v);
        QCOMPARE(b->MinValue(), lo);
        QCOMPARE(b->MaxValue(), hi);
    };
    decimal(MainForm->PageWidth_sDecimalSpinEdit, 210, 100, 2000);
    decimal(MainForm->PageHeight_sDecimalSpinEdit, 297, 100, 2000);
    decimal(MainForm->FontSize_sDecimalSpinEdit, 10, 1, 1000);
    // The coordinate limits follow the design page: 794 × 1123 at 96 PPI.
    integer(MainForm->X_sSpinEdit, 1, 1, 794);
    integer(MainForm->Y_sSpinEdit, 1, 1, 1123);
    integer(MainForm->PageCount_sSpinEdit, 1, 1, 10000);
    integer(MainForm->CopyCount_sSpinEdit, 1, 1, 10000);

    QCOMPARE(MainForm->sColorSelect->ColorValue(), clBlack);
    QVERIFY(!MainForm->ReverseMode_CheckBox->isChecked());
    QVERIFY(!MainForm->SingleTaskPrinting_CheckBox->isChecked());
    // Right-to-left layout puts the tick box to the right of its caption.
    QCOMPARE(MainForm->ReverseMode_CheckBox->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(MainForm->SingleTaskPrinting_CheckBox->layoutDirection(), Qt::RightToLeft);

    // Own state at start.
    QCOMPARE(MainForm->PrintEngine, nullptr);
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QVERIFY(!MainForm->Dragging);
    QVERIFY(!MainForm->CoordEditing);
    QVERIFY(!MainForm->UpdatingPageSize);

    // The page: A4 portrait at 1,1 in the scroll box, no element, frame hidden.
    QCOMPARE(MainForm->Zalt_QuickRep->objectName(), QStringLiteral("Zalt_QuickRep"));
    QCOMPARE(MainForm->Zalt_QuickRep->pos(), QPoint(1, 1));
    // A4 is 210 × 297 mm; 210 / 25.4 × 96 = 793.7 and 297 / 25.4 × 96 = 1122.5, rounded to 794 and
    // 1123. The upper limits of X_sSpinEdit and Y_sSpinEdit checked above are the same numbers, so
    // a change of page size concerns both places.
    QCOMPARE(MainForm->Zalt_QuickRep->size(), QSize(794, 1123));
    QCOMPARE(MainForm->Zalt_QuickRep->Page().PaperSize(), TQRPaperSize::A4);
    QCOMPARE(MainForm->Zalt_QuickRep->PrinterSettings.PrinterListIndex, -1);
    // The page counts one child although Elements() is empty, so the two counts are not
    // interchangeable.
    QCOMPARE(MainForm->Zalt_QuickRep->ChildCount(), 1);
    QCOMPARE(MainForm->Selection_Shape->objectName(), QStringLiteral("Selection_Shape"));
    // isHidden() tells whether the widget itself was hidden; !isVisible() would also hold if just
    // an ancestor were not shown.
    QVERIFY(MainForm->Selection_Shape->isHidden());
    QVERIFY(MainForm->Zalt_QuickRep->Elements().isEmpty());
}

void TestMainWindow::frameAndStatusBar()
{
    QCOMPARE(MainForm->windowTitle(), QStringLiteral("Zalt Zifferon"));
    QCOMPARE(TApplication::Title(), QStringLiteral("Zifferon"));
    // Client area as designed: panels and scroll box above a 19-pixel bar.
    QCOMPARE(MainForm->centralWidget()->width(), 819);
    // The central widget ends where the status bar begins, so the heights are added: 484 + 19 =
    // 503. The menu bar is outside this sum.
    QCOMPARE(MainForm->centralWidget()->height() + MainForm->StatusBar->height(), 503);
    QCOMPARE(MainForm->StatusBar->objectName(), QStringLiteral("StatusBar"));
    QCOMPARE(MainForm->StatusBar->height(), 19);
    QCOMPARE(MainForm->StatusBar->Panel(0)->width(), 200);
    // The second panel takes up the rest of the bar: in a window 819 pixels wide its right edge
    // must lie beyond 779. The margin of 40 leaves room for differences at the corner.
    QVERIFY(MainForm->StatusBar->Panel(1)->geometry().right() > MainForm->width() - 40);
    MainForm->StatusBar->SetPanelText(1, QStringLiteral("Отправлено на печать 40%"));
    QCOMPARE(MainForm->StatusBar->PanelText(1), QStringLiteral("Отправлено на печать 40%"));
    // Writing to panel 1 must leave panel 0 as it was.
    QCOMPARE(MainForm->StatusBar->PanelText(0), QString());
}

void TestMainWindow::menus()
{
    QCOMPARE(MainForm->menuBar()->objectName(), QStringLiteral("MainMenu1"));
    const QList<QAction*> bar = MainForm->menuBar()->actions();
    QCOMPARE(bar.size(), 5);
    QCOMPARE(bar[0]->menu(), MainForm->N2);
    QCOMPARE(bar[0]->text(), QStringLiteral("Файл"));
    QCOMPARE(bar[1]->menu(), MainForm->Print_Menu);
    QCOMPARE(bar[1]->text(), QStringLiteral("Печать"));
    QCOMPARE(bar[2]->menu(), MainForm->View_Menu);
    QCOMPARE(bar[2]->text(), QStringLiteral("Вид"));
    // The element menu stands before О..., which stays the last item.
    QCOMPARE(bar[3]->menu(), MainForm->Element_Menu);
    QCOMPARE(bar[3]->text(), QStringLiteral("Элемент"));
    // The last item is a plain action that is triggered directly, so it is identified by object
    // name instead of by a menu.
    QCOMPARE(bar[4]->objectName(), QStringLiteral("N9"));
    QCOMPARE(bar[4]->text(), QStringLiteral("О..."));

    const QList<QAction*> file = MainForm->N2->actions();
    // The two lists run in parallel, and an empty text marks a separator: N4 and N7.
    const QStringList names{"N3", "N4", "N5", "N6", "N7", "N8"};
    const QStringList texts{"Новый", "", "Сохранить ...", "Загрузить ...", "", "Выход"};
    // Must come before the loop, which indexes the actions by the length of names.
    QCOMPARE(file.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(file[i]->objectName(), names[i]);
        QCOMPARE(file[i]->isSeparator(), texts[i].isEmpty());
        if (!texts[i].isEmpty())
            QCOMPARE(file[i]->text(), texts[i]);
    }

    QCOMPARE(MainForm->PopupMenu1->objectName(), QStringLiteral("PopupMenu1"));
    QCOMPARE(MainForm->PopupMenu1->actions().size(), 1);
    QCOMPARE(MainForm->PopupMenu1->actions()[0]->objectName(), QStringLiteral("N1"));
    QCOMPARE(MainForm->PopupMenu1->actions()[0]->text(), QStringLiteral("удалить"));
}

void TestMainWindow::resizeGrowsOnlyTheScrollBox()
{
    const QSize minimum = MainForm->minimumSize();
    QCOMPARE(minimum.width(), 819);
    // The minimum is 503 - 454 = 49 pixels below the opening height. It is expressed relative to
    // the current height because that also includes the menu bar, whose height depends on style
    // and font.
    QCOMPARE(minimum.height(), MainForm->height() - (503 - 454));

    // Copies, taken before resizing: geometry() returns a reference to the widget's current
    // rectangle, which would follow the change.
    const QRect groups[] = {MainForm->GroupBox1->geometry(), MainForm->GroupBox2->geometry(),
                            MainForm->GroupBox3->geometry()};
    const QRect scroll = MainForm->ScrollBox->geometry();

    MainForm->resize(MainForm->width() + 200, MainForm->height() + 150);
    // QTRY_COMPARE keeps processing events until the values match or time runs out, since the new
    // layout may arrive after resize() returns. adjusted() moves just the right and bottom edges,
    // so 817 × 359 becomes 1017 × 509.
    QTRY_COMPARE(MainForm->ScrollBox->geometry(), scroll.adjusted(0, 0, 200, 150));
    QCOMPARE(MainForm->GroupBox1->geometry(), groups[0]);
    QCOMPARE(MainForm->GroupBox2->geometry(), groups[1]);
    QCOMPARE(MainForm->GroupBox3->geometry(), groups[2]);

    // Never below the minimum.
    MainForm->resize(300, 200);
    QTRY_COMPARE(MainForm->size(), minimum);
    // At minimum size the scroll box gives up the whole 49 pixels: its height is 359 - 49 = 310
    // and its width is back at 817.
    QCOMPARE(MainForm->ScrollBox->geometry(), scroll.adjusted(0, 0, 0, -(503 - 454)));
}

void TestMainWindow::fontListHasArialSelected()
{
    QStringList expected = QFontDatabase::families();
    if (!expected.contains(QStringLiteral("Arial")))
        QVERIFY2(QFontInfo(QFont(QStringLiteral("Arial"))).family() != QStringLiteral("Arial"),
                 "Arial is resolved to a substitute on the test machine");
    QStringList shown;
    for (int i = 0; i < MainForm->Font_ComboBox->count(); ++i)
        shown << MainForm->Font_ComboBox->itemText(i);
    QVERIFY(shown.contains(QStringLiteral("Arial")));
    // The combo box must offer Arial even where families() does not list it, so the name is
    // removed from both lists before the rest is compared.
    expected.removeAll(QStringLiteral("Arial"));
    shown.removeAll(QStringLiteral("Arial"));
    QCOMPARE(shown, expected); // the screen's list, in its order
    QCOMPARE(MainForm->Font_ComboBox->currentText(), QStringLiteral("Arial"));
    QCOMPARE(MainForm->Font_ComboBox->currentIndex(), MainForm->Font_ComboBox->findText(QStringLiteral("Arial")));
    // "Arial" stands at its sorted place among its neighbours.
    const int at = MainForm->Font_ComboBox->currentIndex();
    // The first entry has no neighbour before it and the last none after it, hence the guards. The
    // strict comparison also rules out an adjacent entry that differs just in letter case.
    if (at > 0)
        QVERIFY(MainForm->Font_ComboBox->itemText(at - 1).compare(QStringLiteral("Arial"), Qt::CaseInsensitive) < 0);
    if (at + 1 < MainForm->Font_ComboBox->count())
        QVERIFY(MainForm->Font_ComboBox->itemText(at + 1).compare(QStringLiteral("Arial"), Qt::CaseInsensitive) > 0);
}

void TestMainWindow::forms()
{
    QVERIFY(Preview_Form);
    QVERIFY(!Preview_Form->isVisible());
    QCOMPARE(Preview_Form->windowTitle(), QStringLiteral("Preview_Form"));
    QCOMPARE(Preview_Form->size(), QSize(824, 458));
    // Compares addresses: the preview's report must refer to the main form's own data set, not to
    // a copy.
    QCOMPARE(Preview_Form->QuickRep.DataSet, &MainForm->Data_ClientDataSet);
    QCOMPARE(MainForm->Data_ClientDataSet.Name(), QStringLiteral("Data_ClientDataSet"));
    QVERIFY(About_Form);
    QVERIFY(!About_Form->isVisible());
}

void TestMainWindow::aboutBoxIsModal()
{
    bool wasModal = false;
    // Has to be queued before the trigger, which does not return while the box is open. The zero
    // timer fires inside the box's own event loop, notes which widget is modal and closes the box,
    // letting trigger() return.
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == About_Form;
        About_Form->reject();
    });
    MainForm->N9->trigger();
    QVERIFY(wasModal);
    QVERIFY(!About_Form->isVisible());
}

void TestMainWindow::exitEndsTheLoop()
{
    // Queued first because exec() blocks. The action then fires inside the running loop; a quit
    // requested before exec() would have no effect. If the action did not end the loop, exec()
    // would not return.
    QTimer::singleShot(0, [] { MainForm->N8->trigger(); });
    QCOMPARE(QApplication::exec(), 0);
}

void TestMainWindow::errorBoxAddsFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QStringLiteral("'12a' is not a valid integer value")
                            << QStringLiteral("'12a' is not a valid integer value.");
    QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.");
    // The last character decides by its place in the character order: '%' is 37 and '.' is 46, so
    // nothing is added, while the 'e' (101) that ends the first row's message gets a full stop.
    QTest::newRow("before full stop") << QStringLiteral("50%") << QStringLiteral("50%");
}

void TestMainWindow::errorBoxAddsFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    // The hook collects the texts by reference to this local list, so it must be cleared before
    // the function ends.
    QStringList boxes;
    TApplication::ExceptionHook = [&](const QString& text) { boxes << text; };
    // A handler that fails half-way: what it did before stays done, and the
    // window carries on.
    auto connection = QObject::connect(MainForm->New_Button, &QPushButton::clicked, MainForm,
                                       [&] { throw EConvertError(message); }, Qt::DirectConnection);
    // Slots run in the order they were connected, so the window's own click handler has already
    // added its element when the throwing one runs. That is why one element is expected below.
    MainWindowFixture::ClickWidget(MainForm->New_Button);
    // Without this the second click would throw again. The hook is also reset ahead of the
    // comparisons, because a failing one leaves the function at once.
    QObject::disconnect(connection);
    TApplication::ExceptionHook = nullptr;

    QCOMPARE(boxes, QStringList{shown});
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 1);
    MainWindowFixture::ClickWidget(MainForm->New_Button);
    // The second click goes through the window's own handler alone and must add another element to
    // the one kept from the failed click.
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 2);
}

// The class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included in this
// same file, after the class definition.
ZIFFERON_GUI_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
