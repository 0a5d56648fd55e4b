/*
 * Checks that menu commands turn the selected element into a barcode or rotate it, and that the
 * page, the layout snapshot and the printing commands agree on the result. A symbol is kept as a
 * special font name on the element, so the barcode menu and the font box act on the same state and
 * each has to follow the other. The print scheduler is started once for all the tests, while the
 * window is opened anew for each. Two helpers fetch the menu actions, and a third passes a saved
 * image to an external reader.
 */
#include "barcode/BarcodeSymbol.h"
#include "model/ElementTurn.h"
#include "model/ScreenMetrics.h"
#include "tests/support/PrintingWindowTest.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TcxLabelAccessible.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"
#include "window/dialogs/TPdfExportCommand.h"
#include "window/dialogs/TSheetCommands.h"
#include "window/main_form/TMainForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using F = MainWindowFixture;

namespace {
// Нет, Code 128, Code 39, ITF, QR, Data Matrix.
QAction* barcodeItem(int index)
{
    return MainForm->Barcode_Actions.value(index);
}

QAction* turnItem(int angle)
{
    // The angle is part of the object name, so 90 finds Turn_90_Action. An angle without an action
    // gives null.
    return MainForm->findChild<QAction*>(QStringLiteral("Turn_%1_Action").arg(angle));
}

// What ZXingReader finds in an image: "format value" lines.
QStringList decode(const QString& image)
{
    QProcess reader;
    reader.start(QStringLiteral("ZXingReader"),
        { QStringLiteral("-1"), QStringLiteral("-noscale"), QStringLiteral("-format"),
            QStringLiteral("Code128,QRCode,DataMatrix"), image });
    // If the reader cannot be started there is no output and the list stays empty, so the caller's
    // comparison fails instead of hanging.
    reader.waitForFinished(60000);
    QStringList found;
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The first word of a line is skipped, the second is the format and the rest is the value,
        // joined again in case it holds spaces. A line such as page.png Code128 "123456" becomes
        // Code128 123456.
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() >= 3)
            found << parts[1] + QLatin1Char(' ')
                    + parts.mid(2).join(QLatin1Char(' ')).remove(QLatin1Char('"'));
    }
    // Sorted because the order in which symbols are found in the image does not matter to the
    // caller.
    found.sort();
    return found;
}
} // namespace

// The Элемент menu makes the selected element a symbol or turns it, as the
// Шрифт box changes its font; the page shows what the sheet will carry.
class TestElementSymbols : public PrintingWindowTest
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip all the tests, which is right as the fixture cannot print
    // without its scheduler.
    void initTestCase() { QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString())); }
    void cleanupTestCase() { m_cups.reset(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void menuStandsBeforeAbout()
    {
        const QList<QAction*> bar = MainForm->MainMenu1->actions();
        const qsizetype element = bar.indexOf(MainForm->Element_Menu->menuAction());
        QVERIFY(element >= 0);
        // value() gives null when the menu is the last one, so a wrong order fails the comparison
        // instead of reading past the list.
        QCOMPARE(bar.value(element + 1), MainForm->N9);
        QCOMPARE(MainForm->Element_Menu->title(), QStringLiteral("Элемент"));
        QStringList names;
        for (QAction* action : MainForm->Barcode_Menu->actions())
            names << action->text();
        QCOMPARE(names,
            QStringList(
                { "Нет", "Code 128", "Code 39", "2 из 5 чередующийся", "QR-код", "Data Matrix" }));
        names.clear();
        for (QAction* action : MainForm->Turn_Menu->actions())
            names << action->text();
        QCOMPARE(names, QStringList({ "0°", "90°", "180°", "270°" }));
    }

    void menuFollowsTheSelection()
    {
        // With nothing selected there is no element to change, so the menu is disabled down to its
        // single items.
        QVERIFY(!MainForm->Barcode_Menu->menuAction()->isEnabled());
        QVERIFY(!barcodeItem(4)->isEnabled());
        QVERIFY(!turnItem(90)->isEnabled());
        TcxLabel* text = F::Create(40, 30);
        QVERIFY(barcodeItem(0)->isEnabled() && barcodeItem(0)->isChecked());
        QVERIFY(turnItem(0)->isChecked());
        TcxLabel* symbol = F::Create(300, 30);
        // Creation selects the new element, so both commands apply to the second one and leave the
        // first as plain upright text.
        barcodeItem(4)->trigger();
        turnItem(90)->trigger();
        QVERIFY(barcodeItem(4)->isChecked() && turnItem(90)->isChecked());
        F::ClickWidget(text);
        QCOMPARE(MainForm->SelectedElement, text);
        // The check marks are reloaded from the element on each selection; they do not simply
        // remember the last command given.
        QVERIFY(barcodeItem(0)->isChecked() && turnItem(0)->isChecked());
        F::ClickWidget(symbol);
        QVERIFY(barcodeItem(4)->isChecked() && turnItem(90)->isChecked());
    }

    // The element is as large as its symbol, names itself by it, and gets
    // its own font back with Нет; the Шрифт box makes it text as ever.
    void symbolSizesAndNamesTheElement()
    {
        TcxLabel* element = F::Create(40, 30);
        F::Pick(MainForm->Font_ComboBox, 3);
        const QString family = MainForm->Font_ComboBox->currentText();
        QCOMPARE(element->Font().Name, family);
        // Measured after the font is picked, because this is the size that has to come back when
        // the barcode is removed.
        const QSize textSize = element->size();

        barcodeItem(4)->trigger();
        QCOMPARE(element->Font().Name, QStringLiteral("Штрихкод QR"));
        // The same value and size are encoded here independently, so the element is compared with
        // the symbol's real dimensions.
        const auto qr = EncodeBarcode(Symbology::Qr, element->Caption(), element->Font().Size());
        QVERIFY(qr);
        // At 96 pixels per inch this is about 3.78 pixels per millimetre. A symbol of 10 mm would
        // be 37.8 pixels, and rounding to whole pixels explains the tolerance of 1.
        const double perMm = ScreenPixelsPerInch() / 25.4;
        QVERIFY(qAbs(element->width() - qr->SizeMm().width() * perMm) <= 1);
        QVERIFY(qAbs(element->height() - qr->SizeMm().height() * perMm) <= 1);
        QCOMPARE(MainForm->Selection_Shape->geometry(), element->geometry());
        QCOMPARE(TcxLabelAccessible::Name(element),
            QStringLiteral("Штрихкод QR %1, X 40, Y 30").arg(element->Caption()));
        QCOMPARE(MainForm->Zalt_QuickRep->Snapshot().Elements.front().Font.Name,
            QStringLiteral("Штрихкод QR"));

        barcodeItem(0)->trigger();
        // The barcode name replaces the font name, so the element has to remember its former
        // family separately in order to get it back.
        QCOMPARE(element->Font().Name, family);
        QCOMPARE(element->size(), textSize);
        QCOMPARE(MainForm->Font_ComboBox->currentText(), family);

        barcodeItem(1)->trigger();
        // Picking a font is the other way out of a barcode: the element takes that font, and the
        // menu mark has to move to the first item by itself.
        F::Pick(MainForm->Font_ComboBox, 2);
        QCOMPARE(element->Font().Name, MainForm->Font_ComboBox->currentText());
        QVERIFY(barcodeItem(0)->isChecked());
    }

    void turnSwapsTheBox()
    {
        TcxLabel* element = F::Create(40, 30);
        const QSize upright = element->size();
        turnItem(90)->trigger();
        // A quarter turn swaps width and height, so 100 by 20 becomes 20 by 100. The top left
        // corner stays put; the element does not turn about its centre.
        QCOMPARE(element->size(), upright.transposed());
        QCOMPARE(element->pos(), QPoint(40, 30));
        QCOMPARE(MainForm->Selection_Shape->geometry(), element->geometry());
        QCOMPARE(ElementAngle(MainForm->Zalt_QuickRep->Snapshot().Elements.front()), 90);
        turnItem(180)->trigger();
        QCOMPARE(element->size(), upright);
        turnItem(0)->trigger();
        // Going back to 0 leaves no trace of the turn in the layout, so the element is stored like
        // one that was never turned.
        QVERIFY(MainForm->Zalt_QuickRep->Snapshot().Elements.front().Extra.empty());
    }

    // The page itself, grabbed as the screen shows it, carries readable symbols.
    void pageShowsReadableSymbols()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ZXingReader")).isEmpty())
            QSKIP("ZXingReader (zxing-cpp-tools) is not installed");
        TcxLabel* qr = F::Create(40, 30);
        MainForm->FontSize_sDecimalSpinEdit->SetValue(24);
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("000777"));
        barcodeItem(4)->trigger();
        TcxLabel* code = F::Create(40, 300);
        MainForm->FontSize_sDecimalSpinEdit->SetValue(24);
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("123456"));
        barcodeItem(1)->trigger();
        turnItem(270)->trigger();
        QCOMPARE(qr->Caption(), QStringLiteral("000777"));
        // Code 128 is wider than it is high, so being taller now shows that the turn was applied
        // to the symbol.
        QVERIFY(code->height() > code->width());
        // The selection frame is a child of the page and would be drawn into the grabbed image
        // next to the symbol.
        MainForm->DeselectElement();
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("page.png"));
        QVERIFY(MainForm->Zalt_QuickRep->grab().save(image));
        QCOMPARE(decode(image), QStringList({ "Code128 123456", "QRCode 000777" }));
    }

    // Nothing is composed into a job, a preview or a file with such a value.
    void valueItCannotCarryStopsEverything()
    {
        F::Create(40, 30);
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("12a"));
        // Interleaved 2 of 5 encodes digits alone, so the letter in 12a makes the value impossible
        // to carry.
        barcodeItem(3)->trigger();
        const QString box
            = QStringLiteral("Значение «12a» нельзя записать штрихкодом 2 из 5 чередующийся.");
        // Counted beforehand, so the check at the end does not depend on what other tests have
        // already printed.
        const qsizetype jobs = m_cups->Jobs().size();

        F::ClickWidget(MainForm->StartPause_Button);
        QCOMPARE(m_boxes, QStringList { box });
        QVERIFY(!MainForm->PrintRunActive());
        QCOMPARE(MainForm->StartPause_Button->text(), QStringLiteral("Старт"));

        // Cleared between attempts, so each command has to show exactly one box of its own.
        m_boxes.clear();
        F::RunCommand(MainForm->SheetCommands->Preview_Action);
        QCOMPARE(m_boxes, QStringList { box });

        m_boxes.clear();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(!MainForm->PdfExportCommand->Export(pdf));
        QCOMPARE(m_boxes, QStringList { box });
        // The refusal has to come before the file is created, so not even an empty one may be left
        // behind.
        QVERIFY(!QFile::exists(pdf));
        // A job submitted in spite of the message could arrive late; the pause gives it time to
        // show up in the count.
        QTest::qWait(200);
        QCOMPARE(m_cups->Jobs().size(), jobs);
    }
};

ZIFFERON_GUI_TEST_MAIN(TestElementSymbols)
#include "test_element_symbols.moc"
