/*
 * Checks what the main window tells assistive technology. Each test runs against a window opened
 * in init and closed in cleanup, reached through the global MainForm. Iface turns an object name
 * into that widget's accessible interface, and the tests compare the interface's answers with
 * fixed captions, values and limits. Two tests are table-driven; the others change the window
 * first, by typing, picking, clicking or exporting, and then read the same interface again to see
 * that it follows.
 */
#include "tests/support/MainWindowFixture.h"
#include "window/dialogs/TFormImageCommand.h"
#include "window/dialogs/TPdfExportCommand.h"
#include "window/dialogs/TSheetCommands.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QColorDialog>
#include <QDir>
#include <algorithm>

using F = MainWindowFixture;

// The window as a screen reader meets it, through Qt's accessibility
// interfaces: every control named as its caption reads, boxes with their
// values, the status bar's fields named and their changes sent out.
class TestAccessibleControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsNamedAsTheirCaptions_data();
    void controlsNamedAsTheirCaptions();
    void numberBoxesExposeValueAndLimits_data();
    void numberBoxesExposeValueAndLimits();
    void typedValueIsReportedAsTyped();
    void colourButtonNamesTheColour();
    void statusFieldsKeepNamesAndDescribeText();
    void menusShowTheirKeys();
};

namespace {
// Finds the widget at any depth below MainForm; null when no widget has that name. Qt keeps
// ownership of the interface, so callers must not delete it, and it must not be used after cleanup
// has closed the window.
QAccessibleInterface* Iface(const char* objectName)
{
    auto* widget = MainForm->findChild<QWidget*>(QString::fromLatin1(objectName));
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}
} // namespace

// Qt Test calls this before every test function and again before every data row, so each row
// starts from a newly opened window and no row sees another's changes.
void TestAccessibleControls::init()
{
    F::Open();
}

void TestAccessibleControls::cleanup()
{
    F::Close();
}

// One row per control: object name, expected accessible name, role and, where given, description.
// The expected values describe the window just after opening, so a changed default, such as the
// starting colour, changes its row too.
void TestAccessibleControls::controlsNamedAsTheirCaptions_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* control, const char* name, QAccessible::Role role,
                         const char* description = "") {
        // The control's name doubles as the row's tag, so a failure report tells which widget it
        // concerns. The role goes in as int to match its column.
        QTest::newRow(control) << QByteArray(control) << QString::fromUtf8(name) << int(role)
                               << QString::fromUtf8(description);
    };
    row("RadioButton1", "Портрет", QAccessible::RadioButton);
    row("RadioButton2", "Альбом", QAccessible::RadioButton);
    row("PageSize_ComboBox", "Размер бумаги", QAccessible::ComboBox);
    row("PageWidth_sDecimalSpinEdit", "Ширина", QAccessible::SpinBox, "мм");
    row("PageHeight_sDecimalSpinEdit", "Высота", QAccessible::SpinBox, "мм");
    row("Font_ComboBox", "Шрифт", QAccessible::ComboBox);
    row("FontSize_sDecimalSpinEdit", "Размер", QAccessible::SpinBox);
    row("StartVal_Edit", "Стартовое значение", QAccessible::EditableText);
    row("sColorSelect", "Цвет: чёрный", QAccessible::Button);
    row("X_sSpinEdit", "X", QAccessible::SpinBox, "pixel");
    row("Y_sSpinEdit", "Y", QAccessible::SpinBox, "pixel");
    row("New_Button", "Создать", QAccessible::Button);
    row("Button1", "Удалить", QAccessible::Button);
    row("ComboBox1", "Принтер", QAccessible::ComboBox);
    row("PageCount_sSpinEdit", "Кол-во страниц", QAccessible::SpinBox);
    row("CopyCount_sSpinEdit", "Кол-во копий", QAccessible::SpinBox);
    row("ReverseMode_CheckBox", "С конца", QAccessible::CheckBox);
    row("SingleTaskPrinting_CheckBox", "Печать одним заданием", QAccessible::CheckBox);
    row("StartPause_Button", "Старт", QAccessible::Button);
    row("Zalt_QuickRep", "Страница", QAccessible::List);
    row("StatusBar_Panel0", "Координаты", QAccessible::StaticText);
    row("StatusBar_Panel1", "Состояние печати", QAccessible::StaticText);
}

void TestAccessibleControls::controlsNamedAsTheirCaptions()
{
    // An empty description in the row means it is not checked, not that the control must have
    // none.
    QFETCH(QByteArray, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, description);
    QAccessibleInterface* iface = Iface(control.constData());
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
    if (!description.isEmpty())
        QCOMPARE(iface->text(QAccessible::Description), description);
    // Nothing a mouse user sees changed with it.
    if (auto* button = qobject_cast<QAbstractButton*>(
            MainForm->findChild<QWidget*>(QString::fromLatin1(control))))
        QVERIFY(button->text().isEmpty() || button->text() == name);
}

void TestAccessibleControls::numberBoxesExposeValueAndLimits_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::newRow("width") << QByteArray("PageWidth_sDecimalSpinEdit") << 210.0 << 100.0 << 2000.0;
    QTest::newRow("height") << QByteArray("PageHeight_sDecimalSpinEdit") << 297.0 << 100.0
                            << 2000.0;
    QTest::newRow("font size") << QByteArray("FontSize_sDecimalSpinEdit") << 10.0 << 1.0 << 1000.0;
    // The limits are the page size in pixels and agree with 96 dots per inch: 210 mm / 25.4 × 96 =
    // 793.7, rounded to 794, and 297 mm gives 1122.5, rounded to 1123. A different default page
    // would move both.
    QTest::newRow("X") << QByteArray("X_sSpinEdit") << 1.0 << 1.0 << 794.0;
    QTest::newRow("Y") << QByteArray("Y_sSpinEdit") << 1.0 << 1.0 << 1123.0;
    QTest::newRow("pages") << QByteArray("PageCount_sSpinEdit") << 1.0 << 1.0 << 10000.0;
    QTest::newRow("copies") << QByteArray("CopyCount_sSpinEdit") << 1.0 << 1.0 << 10000.0;
}

void TestAccessibleControls::numberBoxesExposeValueAndLimits()
{
    QFETCH(QByteArray, box);
    QFETCH(double, value);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QAccessibleInterface* iface = Iface(box.constData());
    QVERIFY(iface);
    QAccessibleValueInterface* values = iface->valueInterface();
    // An interface may lack a value part, in which case this is null and the reads below would
    // crash.
    QVERIFY(values);
    QCOMPARE(values->currentValue().toDouble(), value);
    QCOMPARE(values->minimumValue().toDouble(), minimum);
    QCOMPARE(values->maximumValue().toDouble(), maximum);
    QCOMPARE(values->minimumStepSize().toDouble(), 1.0);

    // A value set through the interface is refused: only typing and
    // stepping, with their handlers, change a box.
    values->setCurrentValue(QVariant(minimum + 1));
    // The attempted value lies inside the limits and differs from the starting one in every row
    // (101 against 210 for the width, 2 against 1 for X), so an unchanged value shows a refusal
    // and not a clamp.
    QCOMPARE(values->currentValue().toDouble(), value);
}

void TestAccessibleControls::typedValueIsReportedAsTyped()
{
    // The limits follow the page; the value is read as typed, unclamped, as
    // the program itself reads it.
    F::Pick(MainForm->PageSize_ComboBox, 1);
    // Fetched after the page is picked and then kept through typing and leaving, so the later
    // reads show that one interface object follows the box.
    QAccessibleValueInterface* x = Iface("X_sSpinEdit")->valueInterface();
    // The picked page is 297 mm wide, so the limit for X is now 1123 instead of 794.
    QCOMPARE(x->maximumValue().toInt(), 1123);
    F::TypeInto(MainForm->X_sSpinEdit, QStringLiteral("5000"));
    // 5000 is above the limit of 1123 and is still reported, because the box has not been left
    // yet.
    QCOMPARE(x->currentValue().toInt(), 5000);
    // Leaving clamps the text, and the value with it.
    F::LeaveBox();
    QCOMPARE(x->currentValue().toInt(), 1123);

    QAccessibleInterface* paper = Iface("PageSize_ComboBox");
    QCOMPARE(paper->text(QAccessible::Value), QStringLiteral("А3"));
    QCOMPARE(paper->text(QAccessible::Name), QStringLiteral("Размер бумаги"));
    // The box's only accessible child is its drop-down list, which must be the very view the combo
    // box uses.
    QCOMPARE(paper->childCount(), 1);
    QCOMPARE(paper->child(0)->object(), static_cast<QObject*>(MainForm->PageSize_ComboBox->view()));
}

void TestAccessibleControls::colourButtonNamesTheColour()
{
    QAccessibleInterface* button = Iface("sColorSelect");
    // The colour value holds red in its lowest byte, so 0x0000FF is red here, whereas QColor's
    // usual RGB notation would read it as blue.
    MainForm->sColorSelect->SetColorValue(0x0000FF);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Цвет: красный"));

    // Chosen in the dialog, an unnamed colour is told by its parts.
    F::AnswerDialog<QColorDialog>([](QColorDialog* dialog) {
        // These parts are 16, 32 and 48 in decimal, the numbers expected in the name below. They
        // differ from each other so that swapped channels would show.
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        dialog->accept();
    });
    // The answer has to be registered before this click, since the click is what brings up the
    // dialog.
    F::ClickWidget(MainForm->sColorSelect);
    QCOMPARE(
        button->text(QAccessible::Name), QStringLiteral("Цвет: красный 16, зелёный 32, синий 48"));
    // The colour is told only through the accessible name; the button's visible text stays empty.
    QCOMPARE(MainForm->sColorSelect->text(), QString());
}

// A field's name stays fixed while its changing text goes into the description, so a reader can
// tell which field is speaking whatever it shows.
void TestAccessibleControls::statusFieldsKeepNamesAndDescribeText()
{
    QAccessibleInterface* position = Iface("StatusBar_Panel0");
    QAccessibleInterface* status = Iface("StatusBar_Panel1");
    // Moving to the page point (20, 30) is what fills the coordinates field with x=20; y=30.
    F::Move(F::OnPage(20, 30));
    QCOMPARE(position->text(QAccessible::Name), QStringLiteral("Координаты"));
    QCOMPARE(position->text(QAccessible::Description), QStringLiteral("x=20; y=30"));

    const QString progress
        = QStringLiteral("Экспорт в PDF: на странице нет элементов, файл не записан");
    // Export with nothing on the page: the run says so in the status field.
    MainForm->PdfExportCommand->Export(
        QDir::temp().filePath(QStringLiteral("zifferon-a11y-none.pdf")));
    // The panel's text is checked first, so that a wrong message is told apart from a description
    // that failed to follow it.
    QCOMPARE(MainForm->StatusBar->PanelText(1), progress);
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Состояние печати"));
    QCOMPARE(status->text(QAccessible::Description), progress);
}

void TestAccessibleControls::menusShowTheirKeys()
{
    QCOMPARE(
        MainForm->SheetCommands->Preview_Action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(
        MainForm->PdfExportCommand->Export_Action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(MainForm->Reprint_Action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(
        MainForm->FormImageCommand->Load_Action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));

    // Файл and О... stay exactly as they were: no key shown in them.
    QCOMPARE(MainForm->N2->title(), QStringLiteral("Файл"));
    QStringList items;
    // Separators are actions too and have empty text, which is why the expected list holds two
    // empty strings among its four captions.
    for (const QAction* action : MainForm->N2->actions()) {
        items << action->text();
        QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(items,
        (QStringList { QStringLiteral("Новый"), QString(), QStringLiteral("Сохранить ..."),
            QStringLiteral("Загрузить ..."), QString(), QStringLiteral("Выход") }));
    QCOMPARE(MainForm->N9->text(), QStringLiteral("О..."));
    QVERIFY(MainForm->N9->shortcut().isEmpty());
    // Their keys belong to the window.
    for (QAction* key :
        { MainForm->New_Shortcut, MainForm->Save_Shortcut, MainForm->Open_Shortcut }) {
        QVERIFY(MainForm->actions().contains(key));
        // Together with the check above, a single associated object means the window is the only
        // holder of the action. Adding it to a menu as well would raise the count and fail here.
        QVERIFY(key->associatedObjects().size() == 1);
    }
}

ZIFFERON_GUI_TEST_MAIN(TestAccessibleControls)
#include "test_accessible_controls.moc"
