/*
 * Drives the sheet preview through the main window's widgets and compares it with what a run
 * composes, exports and prints. A test lays out elements and sets the counts and modes before it
 * opens the preview, because the preview composes its run on opening and keeps that copy until
 * refreshed. Expected values come from arithmetic on the start values, from the composed print
 * table, from a rasterised PDF or from the jobs a private scheduler received. That scheduler is
 * shared by all the tests, so those that print look only at jobs added since their own start.
 * Error boxes gather in m_boxes, which is compared with what each case should raise.
 */
#include "tests/support/MainWindowFixture.h"

#include "window/dialogs/TSheetCanvas.h"
#include "window/dialogs/TSheetCommands.h"
#include "window/dialogs/TSheetPreview_Form.h"
#include "window/controls/TTypedSpinBox.h"
#include "model/ScreenMetrics.h"
#include "printing/PrintComposition.h"
#include "report/PdfExport.h"
#include "report/PreviewRun.h"
#include "report/TPrintEngine.h"
#include "tests/support/PrintingWindowTest.h"

#include <QAccessible>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using F = MainWindowFixture;

namespace {

// Gives the value as a layout with six digits prints it: 11 becomes "000011".
QString pageValue(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// Both counts are typed even when copies is left at 1, so the run does not depend on what the box
// held. Leaving the box once, at the end, finishes the entry before anything is composed.
void setCounts(int pages, int copies = 1)
{
    F::TypeInto(MainForm->PageCount_sSpinEdit, QString::number(pages));
    F::TypeInto(MainForm->CopyCount_sSpinEdit, QString::number(copies));
    F::LeaveBox();
}

// Relies on the new element being the one StartVal_Edit edits right after creation. Null means
// that none was made.
TcxLabel* addElement(int x, int y, const QString& text)
{
    TcxLabel* element = F::Create(x, y);
    if (element)
        F::TypeInto(MainForm->StartVal_Edit, text);
    return element;
}

// Goes through the action as the menu does, and returns the form only if it is really on screen.
// Null therefore covers a missing or disabled action as well as a run that could not be composed,
// which the failure test below relies on.
TSheetPreview_Form* openPreview()
{
    QAction* action = MainForm->findChild<QAction*>(QStringLiteral("Preview_Action"));
    if (!action || !action->isEnabled())
        return nullptr;
    action->trigger();
    return MainForm->SheetCommands->Preview() && MainForm->SheetCommands->Preview()->isVisible()
        ? MainForm->SheetCommands->Preview()
        : nullptr;
}

// Left and top are in screen pixels, the font size in points; style combines the TFontData flags,
// with 0 for plain.
LayoutElement styled(int tag, int left, int top, const QString& caption, const QString& face,
    int points, int style, TColor colour)
{
    LayoutElement element;
    element.Tag = tag;
    element.Left = left;
    element.Top = top;
    element.Caption = caption;
    element.StyleColorAssigned = true;
    element.Font.Name = face;
    element.Font.SetSize(points);
    element.Font.Style = style;
    element.Font.Color = colour;
    return element;
}

// The bounding box of what is not paper inside area (millimetres from the
// sheet's corner), in millimetres; empty when nothing is there.
QRectF inkBox(const QImage& image, QPointF sheetOrigin, double pixelsPerMm, const QRectF& area)
{
    // Turns millimetres into image pixels. toAlignedRect rounds outwards, so ink in a partly
    // covered pixel still counts, and the clipping keeps pixelColor within the image.
    const QRect pixels = QRectF(sheetOrigin + area.topLeft() * pixelsPerMm,
        area.size() * pixelsPerMm).toAlignedRect().intersected(image.rect());
    // Starting values that any ink pixel replaces; right still being -1 after the loops means that
    // none was found.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Judging by the darkest channel lets coloured ink count: pure red has green and blue
            // at 0, while white paper has all three at 255. Faint smoothed edges, at 160 or above,
            // are left out on both images alike.
            if (qMin(c.red(), qMin(c.green(), c.blue())) >= 160)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // The +1 takes the far edge of the last pixel, so a single ink pixel at 10 pixels per
    // millimetre measures 0.1 mm and not 0.
    return QRectF((QPointF(left, top) - sheetOrigin) / pixelsPerMm,
        (QPointF(right + 1, bottom + 1) - sheetOrigin) / pixelsPerMm);
}

} // namespace

// The preview window: what it shows of a run, how it pages, and the sheet it
// prints on trial, against a scheduler of the test's own.
class TestSheetPreview : public PrintingWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init() { openWindow(); }

    void cleanup()
    {
        // The form is missing if the window failed to open. Otherwise a trial sheet may still be
        // on its way, during which its button is disabled; the wait lets it finish before the
        // window goes. With Sheet() at 0 there is nothing to wait for.
        if (MainForm) {
            if (auto* preview = MainForm->SheetCommands->Preview()) {
                QTRY_VERIFY_WITH_TIMEOUT(preview->PrintSheet_Button->isEnabled()
                        || preview->Sheet() == 0, 60000);
            }
        }
        closeWindow();
    }

    void sheetShowsItsRowOfThePageTable_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("value"); // of the first element
        QTest::addColumn<QString>("job");
        // With start 11 and 25 sheets, sheet n carries 10 + n, so sheet 13 shows 23. Jobs hold ten
        // sheets, which leaves 21-25 as a short last one.
        QTest::newRow("first") << false << false << 1 << 11 << "Нумерация с 1 по 10";
        QTest::newRow("middle") << false << false << 13 << 23 << "Нумерация с 11 по 20";
        QTest::newRow("last, short job") << false << false << 25 << 35 << "Нумерация с 21 по 25";
        // Reversed, sheet n carries 36 - n: 35 on sheet 1, 34 on sheet 2 and 11 on sheet 25. The
        // job titles stay the same, as they count sheets and not values.
        QTest::newRow("reversed first") << true << false << 1 << 35 << "Нумерация с 1 по 10";
        QTest::newRow("reversed last") << true << false << 25 << 11 << "Нумерация с 21 по 25";
        QTest::newRow("one job") << false << true << 17 << 27 << "Нумерация с 1 по 25";
        QTest::newRow("one job reversed") << true << true << 2 << 34 << "Нумерация с 1 по 25";
    }

    void sheetShowsItsRowOfThePageTable()
    {
        QFETCH(bool, reverse);
        QFETCH(bool, single);
        QFETCH(int, sheet);
        QFETCH(int, value);
        QFETCH(QString, job);
        QVERIFY(addElement(40, 40, pageValue(11)));
        QVERIFY(addElement(300, 40, QStringLiteral("99")));
        setCounts(25);
        MainForm->ReverseMode_CheckBox->setChecked(reverse);
        MainForm->SingleTaskPrinting_CheckBox->setChecked(single);

        TSheetPreview_Form* preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Просмотр"));
        // Typed and confirmed with Enter as an operator would, so the box's own reading of the
        // text is tested along with the paging.
        F::TypeInto(preview->Sheet_SpinBox, QString::number(sheet));
        QTest::keyClick(preview->Sheet_SpinBox, Qt::Key_Return);

        QCOMPARE(preview->Sheet(), sheet);
        QCOMPARE(preview->Sheet_SpinBox->text(), QStringLiteral("Лист %1 из 25").arg(sheet));
        QCOMPARE(preview->Job_Label->text(), job);
        const QStringList shown = preview->Run()->Values(sheet);
        QCOMPARE(shown.value(0), pageValue(value));

        // Row N of the table Start composes.
        MainForm->PreparePrintData();
        // Composed again by the window itself, with the same settings, so the preview is compared
        // with the real table and not only with this test's arithmetic.
        const TClientDataSet& table = MainForm->Data_ClientDataSet;
        QCOMPARE(table.RecordCount(), 25);
        // Sheets count from 1 and records from 0, so sheet 13 is record 12. The columns are found
        // through the field definitions, in their order, which must match the order of the
        // preview's values.
        QCOMPARE(shown,
            (QStringList { table.Cell(sheet - 1, table.ColumnIndex(table.FieldDefs().value(0))),
                table.Cell(sheet - 1, table.ColumnIndex(table.FieldDefs().value(1))) }));
        QCOMPARE(m_boxes, QStringList());
    }

    // A number outside the run typed into the sheet box shows no sheet: the
    // line says why, Enter keeps the text, and nothing can be printed from it.
    void sheetBoxOutsideTheRun()
    {
        QVERIFY(addElement(40, 40, QStringLiteral("1")));
        setCounts(25);
        TSheetPreview_Form* preview = openPreview();
        QVERIFY(preview);
        // Moves off sheet 1 first: staying on 2 then shows that the bad number changed nothing,
        // where 1 could also mean a reset to the start.
        preview->Next_Button->click();
        QCOMPARE(preview->Sheet(), 2);
        // One number above the run and one below it; both must be kept in the box as typed, not
        // moved to 25 or 1.
        for (const QString typed : { "30", "0" }) {
            F::TypeInto(preview->Sheet_SpinBox, typed);
            QTest::keyClick(preview->Sheet_SpinBox, Qt::Key_Return);
            QCOMPARE(preview->Sheet_SpinBox->text(), QStringLiteral("Лист %1 из 25").arg(typed));
            QCOMPARE(preview->Sheet(), 2);
            QCOMPARE(preview->Job_Label->text(), QStringLiteral("Нет такого листа: листы с 1 по 25"));
            QVERIFY(!preview->PrintSheet_Button->isEnabled());
        }
        // A good number after the bad ones must bring everything back: the sheet, the job title
        // and the print button.
        F::TypeInto(preview->Sheet_SpinBox, QStringLiteral("7"));
        QTest::keyClick(preview->Sheet_SpinBox, Qt::Key_Return);
        QCOMPARE(preview->Sheet(), 7);
        QCOMPARE(preview->Sheet_SpinBox->text(), QStringLiteral("Лист 7 из 25"));
        QCOMPARE(preview->Job_Label->text(), QStringLiteral("Нумерация с 1 по 10"));
        QVERIFY(preview->PrintSheet_Button->isEnabled());
        QCOMPARE(m_boxes, QStringList());
    }

    void pagingByButtonsAndKeys()
    {
        QVERIFY(addElement(40, 40, QStringLiteral("1")));
        // Starting at 1, each sheet carries its own number, so the expected value in the loop
        // below is simply the sheet.
        setCounts(10000);
        TSheetPreview_Form* preview = openPreview();
        QVERIFY(preview);
        QCOMPARE(preview->Sheet(), 1);
        QVERIFY(!preview->First_Button->isEnabled());
        QVERIFY(!preview->Prior_Button->isEnabled());

        preview->ScrollBox->setFocus();
        // Each step starts where the previous one ended, so their order matters. PageDown on sheet
        // 10000 and PageUp on sheet 1 are there to show that paging stops at the ends and does not
        // wrap round.
        const struct
        {
            std::function<void()> act;
            int sheet;
        } steps[] = {
            { [&] { preview->Next_Button->click(); }, 2 },
            { [&] { preview->Last_Button->click(); }, 10000 },
            { [&] { preview->Prior_Button->click(); }, 9999 },
            { [&] { QTest::keyClick(preview->ScrollBox, Qt::Key_PageDown); }, 10000 },
            { [&] { QTest::keyClick(preview->ScrollBox, Qt::Key_PageDown); }, 10000 },
            { [&] { QTest::keyClick(preview->ScrollBox, Qt::Key_Home); }, 1 },
            { [&] { QTest::keyClick(preview->ScrollBox, Qt::Key_PageUp); }, 1 },
            { [&] { QTest::keyClick(preview->ScrollBox, Qt::Key_End); }, 10000 },
            { [&] { QTest::keyClick(preview->ScrollBox, Qt::Key_PageUp); }, 9999 },
            { [&] { preview->First_Button->click(); }, 1 },
        };
        for (const auto& step : steps) {
            step.act();
            // The form, the run's value, the box and the canvas each report the sheet in their own
            // way; checking them together catches one that was not updated.
            QCOMPARE(preview->Sheet(), step.sheet);
            QCOMPARE(preview->Run()->Values(step.sheet).value(0), QString::number(step.sheet));
            QCOMPARE(preview->Sheet_SpinBox->value(), step.sheet);
            QCOMPARE(preview->Canvas->Sheet(), step.sheet);
            QCOMPARE(preview->Next_Button->isEnabled(), step.sheet < 10000);
            QCOMPARE(preview->Prior_Button->isEnabled(), step.sheet > 1);
        }
    }

    void keepsItsOwnCopyUntilRefreshed()
    {
        TcxLabel* element = addElement(40, 40, QStringLiteral("5"));
        QVERIFY(element);
        setCounts(3);
        TSheetPreview_Form* preview = openPreview();
        QVERIFY(preview);
        preview->Last_Button->click();

        // Selects the element again, so that the new start value goes to it.
        F::ClickWidget(element);
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("70"));
        setCounts(4);
        // The preview still shows the run it was opened with: three sheets, the last carrying 5 +
        // 2 = 7.
        QCOMPARE(preview->Run()->SheetCount(), 3);
        QCOMPARE(preview->Run()->Values(3).value(0), QStringLiteral("7"));

        preview->Refresh_Button->click();
        // Refreshing takes the new count and values but stays on sheet 3, which now carries 70 + 2
        // = 72.
        QCOMPARE(preview->Run()->SheetCount(), 4);
        QCOMPARE(preview->Sheet(), 3);
        QCOMPARE(preview->Run()->Values(3).value(0), QStringLiteral("72"));
        QCOMPARE(preview->Sheet_SpinBox->text(), QStringLiteral("Лист 3 из 4"));
    }

    // The boxes Start shows for the same settings, and nothing else changes.
    void composingFailsAsStartDoes_data()
    {
        QTest::addColumn<QString>("value"); // empty: no element
        QTest::addColumn<bool>("single");
        QTest::newRow("value not a number") << QStringLiteral("abc") << false;
        QTest::newRow("no element in one job") << QString() << true;
    }

    void composingFailsAsStartDoes()
    {
        QFETCH(QString, value);
        QFETCH(bool, single);
        if (!value.isEmpty())
            QVERIFY(addElement(40, 40, value));
        setCounts(2);
        MainForm->SingleTaskPrinting_CheckBox->setChecked(single);

        // Start runs first to supply the boxes to compare with, so the message text need not be
        // repeated here. They are cleared before the preview is tried, as both collect in m_boxes.
        F::ClickWidget(MainForm->StartPause_Button);
        const QStringList startBoxes = m_boxes;
        QCOMPARE(startBoxes.size(), 1);
        m_boxes.clear();

        QVERIFY(!openPreview());
        QCOMPARE(m_boxes, startBoxes);
        QVERIFY(!MainForm->SheetCommands->Preview()
            || !MainForm->SheetCommands->Preview()->isVisible());
    }

    void disabledWhileARunPrints()
    {
        QVERIFY(addElement(40, 40, QStringLiteral("1")));
        setCounts(25);
        // With the first wait set to a minute, the run is still active while the menu is checked.
        MainForm->PrintFirstWaitMs = 60000;
        F::ClickWidget(MainForm->StartPause_Button);
        QVERIFY(MainForm->PrintRunActive());
        // The signal is emitted by hand, as opening the menu would, because the action's state is
        // checked as the menu would show it.
        emit MainForm->Print_Menu->aboutToShow();
        QAction* action = MainForm->SheetCommands->Preview_Action;
        QVERIFY(!action->isEnabled());
        // Calling the command directly must be refused too; a greyed menu entry alone would not
        // cover that.
        QVERIFY(!MainForm->SheetCommands->ShowPreview());

        MainForm->AbandonPrintRun();
        QVERIFY(!MainForm->PrintRunActive());
        MainForm->ResetStartButton();
        // The menu is announced again so that the action's state is worked out anew now that the
        // run is over.
        emit MainForm->Print_Menu->aboutToShow();
        QVERIFY(action->isEnabled());
    }

    // Values in several faces, sizes, colours and styles, and the writer's
    // glyphs or Qt's substituted text: the canvas puts ink where the
    // exported PDF's rasterised sheet has it.
    void drawingMatchesTheExportedSheet_data()
    {
        QTest::addColumn<std::vector<LayoutElement>>("elements");
        QTest::addColumn<bool>("landscape");
        // TColor keeps red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue, the
        // reverse of the usual RGB notation.
        const TColor red = 0x0000FF, blue = 0xFF0000, green = 0x008000;
        QTest::newRow("embedded faces") << std::vector<LayoutElement> {
            styled(1, 40, 30, pageValue(1), "Liberation Sans", 12, 0, clBlack),
            styled(2, 400, 200, QStringLiteral("77"), "Liberation Serif", 28,
                TFontData::fsBold | TFontData::fsItalic | TFontData::fsUnderline, red),
            styled(3, 150, 700, QStringLiteral("5000"), "DejaVu Math TeX Gyre", 18,
                TFontData::fsBold | TFontData::fsItalic | TFontData::fsStrikeOut, blue),
            styled(4, 600, 1000, QStringLiteral("1"), "DejaVu Sans Mono", 40, 0, green),
        } << false;
        // At 96 pixels an inch a left of 900 is about 238 mm, beyond the 210 mm of an upright A4
        // sheet, so this value only fits on the turned page.
        QTest::newRow("landscape") << std::vector<LayoutElement> {
            styled(1, 900, 60, QStringLiteral("123"), "Liberation Sans", 22, 0, clBlack),
        } << true;
        QTest::newRow("substituted face") << std::vector<LayoutElement> {
            styled(1, 60, 60, pageValue(40), "C059", 20, 0, clBlack),
            styled(2, 300, 500, QStringLiteral("8"), "Liberation Sans", 30, 0, red),
        } << false;
    }

    void drawingMatchesTheExportedSheet()
    {
        QFETCH(std::vector<LayoutElement>, elements);
        QFETCH(bool, landscape);
        // Starts from the window's own layout so that the page settings stay valid, and replaces
        // just the elements and, where asked, the orientation.
        PageLayout layout = MainForm->Zalt_QuickRep->Snapshot();
        layout.Elements = elements;
        if (landscape)
            layout.Page.SetOrientation(TPrinterOrientation::poLandscape);
        MainForm->Zalt_QuickRep->ApplyLayout(layout);
        setCounts(5);
        // A sheet other than the first, so the values have to be counted on: 000001 becomes 000004
        // and 77 becomes 80.
        constexpr int sheet = 4;

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
        {
            // Composes and exports from the same snapshot and page count that the preview will
            // use, so any difference comes from the drawing.
            TClientDataSet table;
            PrintReport report;
            const PageLayout shown = MainForm->Zalt_QuickRep->Snapshot();
            PreparePrintData(shown.Page, -1, shown.Elements, 5, 1, false, report, table);
            ExportPdf(report, pdf);
        }
        // At 150 dpi a millimetre is about 5.9 pixels, so the half millimetre allowed below is
        // about three pixels.
        constexpr int dpi = 150;
        // The same number for first and last page rasterises that sheet alone, and -singlefile
        // keeps the page number out of the name, giving sheet.png.
        const auto tool = PrivateCups::RunTool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                QString::number(sheet), QStringLiteral("-l"), QString::number(sheet),
                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                dir.filePath(QStringLiteral("sheet")) });
        const QImage printed(dir.filePath(QStringLiteral("sheet.png")));
        QVERIFY2(!printed.isNull(), qPrintable(tool.Err));
        const double printedScale = dpi / 25.4;

        // Declared before the canvas, so it is destroyed after it: the canvas is handed a plain
        // pointer, and the run stays owned here.
        std::unique_ptr<PreviewRun> run = MainForm->SheetCommands->ComposeRun();
        TSheetCanvas canvas;
        const QSizeF mm = run->SheetSizeMm();
        // pdftoppm rounds the sheet to whole pixels.
        QVERIFY(qAbs(printed.width() / printedScale - mm.width()) < 1);
        QVERIFY(qAbs(printed.height() / printedScale - mm.height()) < 1);
        // Fitted into a canvas about as fine as the rasterised sheet.
        canvas.resize(qRound(mm.width() * printedScale) + 40, qRound(mm.height() * printedScale) + 40);
        canvas.SetRun(run.get(), sheet);
        const QImage drawn = canvas.grab().toImage();
        // The sheet does not fill the canvas, so its position and scale are taken from the canvas
        // for measuring the drawn ink.
        const QRectF paper = canvas.SheetRect();
        const double drawnScale = paper.width() / mm.width();
        // Both images need nearly the same fineness, or smoothing would shift the ink edges
        // differently in each.
        QVERIFY(qAbs(drawnScale - printedScale) < 0.5);

        // Layout positions are screen pixels: at 96 an inch, a left of 40 lies about 10.6 mm from
        // the paper's edge.
        const double mmPerPixel = 25.4 / ScreenPixelsPerInch();
        for (const LayoutElement& element : elements) {
            // Room for the value's ink and nothing of its neighbours.
            const QRectF area
                = QRectF(element.Left * mmPerPixel - 3, element.Top * mmPerPixel - 3, 60, 25)
                      .intersected(QRectF(QPointF(0, 0), mm));
            // The rasterised page starts at the image's corner, the drawn one at the paper's
            // corner within the canvas; each is measured from its own origin.
            const QRectF expected = inkBox(printed, QPointF(0, 0), printedScale, area);
            const QRectF actual = inkBox(drawn, paper.topLeft(), drawnScale, area);
            // Two empty boxes would agree with each other, so the printed sheet must have ink here
            // before the edges are compared.
            QVERIFY2(!expected.isEmpty(), qPrintable(element.Caption));
            const QString why = QStringLiteral("%1: printed %2,%3 %4x%5, drawn %6,%7 %8x%9")
                                    .arg(element.Caption)
                                    .arg(expected.x()).arg(expected.y())
                                    .arg(expected.width()).arg(expected.height())
                                    .arg(actual.x()).arg(actual.y())
                                    .arg(actual.width()).arg(actual.height());
            // All four edges are compared, which catches a wrong size or slant as well as a
            // shifted position.
            for (const auto& [a, b] : { std::pair { expected.left(), actual.left() },
                     { expected.top(), actual.top() }, { expected.right(), actual.right() },
                     { expected.bottom(), actual.bottom() } })
                QVERIFY2(qAbs(a - b) <= 0.5, qPrintable(why));
        }
    }

    void trialSheetIsOneJobOfItsOwn_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("media");
        QTest::addColumn<bool>("refresh"); // "Обновить" right after "Печать листа"
        QTest::newRow("A4") << false << QStringLiteral("A4") << false;
        QTest::newRow("custom") << true << QStringLiteral("Custom.100x150mm") << false;
        QTest::newRow("composed again while sending") << false << QStringLiteral("A4") << true;
    }

    void trialSheetIsOneJobOfItsOwn()
    {
        QFETCH(bool, custom);
        QFETCH(QString, media);
        QFETCH(bool, refresh);
        if (custom) {
            F::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("100"));
            F::TypeInto(MainForm->PageHeight_sDecimalSpinEdit, QStringLiteral("150"));
            F::LeaveBox();
        }
        QVERIFY(addElement(40, 40, pageValue(1)));
        // The three copies belong to the run, not to the trial: the job is expected to have one.
        setCounts(25, 3);
        MainForm->ReverseMode_CheckBox->setChecked(true);
        TSheetPreview_Form* preview = openPreview();
        QVERIFY(preview);
        // Set up before the click, so the signal is counted even if it comes at once.
        QSignalSpy finished(preview, &TSheetPreview_Form::TrialPrintFinished);
        preview->Sheet_SpinBox->setValue(7);
        const qsizetype before = m_cups->Jobs().size();

        preview->PrintSheet_Button->click();
        if (refresh) {
            // The disabled button shows that the sheet is still being sent when the run is
            // composed again; the checks below must then hold just as without the refresh.
            QVERIFY(!preview->PrintSheet_Button->isEnabled());
            preview->Refresh_Button->click();
        }
        // wait() only notices signals that arrive after it is called and returns false if the only
        // one came earlier; the count covers that case.
        QVERIFY(finished.wait(60000) || finished.size() == 1);

        QCOMPARE(m_boxes, QStringList());
        // The signal's number is above 0 when the job was accepted; the refusal test below expects
        // 0.
        QVERIFY(finished.first().first().toInt() > 0);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].Name, QStringLiteral("Пробный лист 7"));
        QCOMPARE(jobs[0].Copies, 1);
        QCOMPARE(jobs[0].Media, media);
        QCOMPARE(jobs[0].Printer, MainForm->ComboBox1->currentText());
        const auto words = PrivateCups::PdfWords(jobs[0].DocumentPath);
        // One word in the document means one element on one sheet: nothing of the other 24 went
        // along.
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].Text, pageValue(19)); // reversed: 25, 24, ... 19
        QVERIFY(preview->PrintSheet_Button->isEnabled());
    }

    void trialSheetRefusedSaysWhy()
    {
        const QString name = MainForm->ComboBox1->itemText(0);
        // The printer is made to refuse before it is picked and the sheet is sent, so the failure
        // comes from the scheduler and not from the layout.
        QVERIFY(m_cups->RejectJobs(name));
        F::Pick(MainForm->ComboBox1, 0);
        QVERIFY(addElement(40, 40, pageValue(1)));
        TSheetPreview_Form* preview = openPreview();
        QVERIFY(preview);
        QSignalSpy finished(preview, &TSheetPreview_Form::TrialPrintFinished);
        const qsizetype before = m_cups->Jobs().size();
        preview->PrintSheet_Button->click();
        QVERIFY(finished.wait(60000) || finished.size() == 1);
        // Undone before the results are compared: the scheduler is shared, and a failed comparison
        // returns at once, which would leave the printer refusing jobs in later tests.
        QVERIFY(m_cups->AcceptJobs(name));

        QCOMPARE(finished.first().first().toInt(), 0);
        QCOMPARE(m_boxes.size(), 1);
        // The box has to name the job, so that the operator can tell which print was refused.
        QVERIFY2(m_boxes.first().contains(QStringLiteral("Пробный лист 1")), qPrintable(m_boxes.first()));
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    // To a screen reader the preview is a window called by its title, and
    // every control in it is named as it reads.
    void controlsNamedForScreenReader_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("name");
        // The object name serves as both row name and lookup key, so a failing row names its
        // control.
        const auto row = [](const char* control, const char* name) {
            QTest::newRow(control) << QByteArray(control) << QString::fromUtf8(name);
        };
        row("First_Button", "Первый лист");
        row("Prior_Button", "Предыдущий лист");
        row("Sheet_SpinBox", "Лист");
        row("Next_Button", "Следующий лист");
        row("Last_Button", "Последний лист");
        row("FullSize_Button", "100 %");
        row("Refresh_Button", "Обновить");
        row("PrintSheet_Button", "Печать листа");
        row("ScrollBox", "Изображение листа");
    }

    void controlsNamedForScreenReader()
    {
        QFETCH(QByteArray, control);
        QFETCH(QString, name);
        QVERIFY(addElement(40, 40, QStringLiteral("1")));
        setCounts(25);
        TSheetPreview_Form* preview = openPreview();
        QVERIFY(preview);

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(preview);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Просмотр"));

        auto* widget = preview->findChild<QWidget*>(QString::fromLatin1(control));
        QVERIFY(widget);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
        // The form itself must be the parent, with no nameless container for a screen reader to
        // step through in between.
        QCOMPARE(iface->parent()->object(), static_cast<QObject*>(preview));
    }

    // A keyboard user, with no window manager to close it, opens the preview
    // from the menu, lands on a named control and leaves with Escape from
    // wherever the focus is; the main window gets the keys again.
    void escapeLeavesThePreview_data()
    {
        QTest::addColumn<QByteArray>("focus"); // empty: where opening put it
        QTest::newRow("first focus") << QByteArray();
        QTest::newRow("sheet box") << QByteArray("Sheet_SpinBox");
        QTest::newRow("next sheet") << QByteArray("Next_Button");
        QTest::newRow("print sheet") << QByteArray("PrintSheet_Button");
        QTest::newRow("sheet image") << QByteArray("ScrollBox");
    }

    void escapeLeavesThePreview()
    {
        QFETCH(QByteArray, focus);
        QVERIFY(addElement(40, 40, QStringLiteral("1")));
        setCounts(25);
        // The shortcut goes to the main window, so the preview is opened without the mouse.
        QTest::keyClick(MainForm, Qt::Key_P, Qt::ControlModifier);
        TSheetPreview_Form* preview = MainForm->SheetCommands->Preview();
        QVERIFY(preview && preview->isVisible());
        // Waiting for the window itself: the main window's being active
        // already makes its child windows count as active to QWindow.
        QTRY_COMPARE(QApplication::activeWindow(), preview);

        QWidget* focused = QApplication::focusWidget();
        // Opening must move the focus into the preview; otherwise the keys would still go to the
        // main window.
        QVERIFY(focused && preview->isAncestorOf(focused));
        QVERIFY2(!QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name).isEmpty(),
            focused->metaObject()->className());
        if (!focus.isEmpty()) {
            focused = preview->findChild<QWidget*>(QString::fromLatin1(focus));
            QVERIFY(focused);
            // Focus is given as Tab would give it and then checked, since a control that refuses
            // focus would make the Escape test meaningless.
            focused->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), focused);
        }

        // Sent to the focused control and not to the form, so it also shows that the control does
        // not keep Escape to itself.
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
        // Activation comes from the window system some time after the preview is hidden, so it is
        // waited for.
        QTRY_VERIFY(MainForm->isActiveWindow());
        QCOMPARE(m_boxes, QStringList());
    }
};

ZIFFERON_GUI_TEST_MAIN(TestSheetPreview)
#include "test_sheet_preview.moc"
