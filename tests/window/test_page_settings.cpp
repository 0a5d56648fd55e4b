/*
 * Works the page-size list, the orientation buttons and the width and height boxes as a user
 * would, then checks the page that results. Most tests end in CheckPage(), which compares the page
 * in millimetres and pixels with the limits of the coordinate boxes and the scroll range. Every
 * test, and every data row, gets a window of its own from init(), so none starts from a size
 * another one left. Several tests rest on how a value was set: picked, typed, or assigned by code.
 */
#include "tests/support/MainWindowFixture.h"

#include "model/ScreenMetrics.h"

class TestPageSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { MainWindowFixture::Open(); }
    void cleanup() { MainWindowFixture::Close(); }

    void paperSizes_data();
    void paperSizes();
    void landscapeKeepsBoxes();
    void typingWidthGoesThroughEveryKeystroke();
    void leavingClampsAndAppliesTheClampedValue();
    void customPageKeepsItsSizeAcrossOrientation();
    void standardSizeAfterCustom_data();
    void standardSizeAfterCustom();
    void customItemChangesNoDimension();
    void indexSetByCodeRaisesNothing();
    void elementsKeepTheirPositions();
};

namespace {
// A failed QCOMPARE here returns from this helper alone: the test is marked failed, but its caller
// carries on with the next step.
void CheckPage(double widthMm, double lengthMm, int pixelWidth, int pixelHeight)
{
    const TQuickRepPage* page = MainForm->Zalt_QuickRep;
    QCOMPARE(page->Page().Width(), widthMm);
    QCOMPARE(page->Page().Length(), lengthMm);
    QCOMPARE(page->size(), QSize(pixelWidth, pixelHeight));
    // The upper limits of the coordinate boxes follow the page in pixels, so A4 portrait allows X
    // up to 794 and Y up to 1123.
    QCOMPARE(MainForm->X_sSpinEdit->MaxValue(), pixelWidth);
    QCOMPARE(MainForm->Y_sSpinEdit->MaxValue(), pixelHeight);
    QCOMPARE(MainForm->X_sSpinEdit->MinValue(), 1);
    QCOMPARE(MainForm->Y_sSpinEdit->MinValue(), 1);
    // The scroll range covers the whole page.
    QVERIFY(MainForm->ScrollBox->widget()->width() >= page->x() + pixelWidth);
    // The page stands at an offset inside the scrolled widget, so the offset counts towards the
    // size needed.
    QVERIFY(MainForm->ScrollBox->widget()->height() >= page->y() + pixelHeight);
}
} // namespace

void TestPageSettings::paperSizes_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("pixelWidth");
    QTest::addColumn<int>("pixelHeight");

    // Pixels are millimetres * 96 / 25.4, rounded to nearest: 297 mm gives 1122.52, so 1123, and
    // 420 mm gives 1587.40, so 1587.
    QTest::newRow("A3 portrait") << false << 1 << 297.0 << 420.0 << 1123 << 1587;
    QTest::newRow("A4 portrait") << false << 0 << 210.0 << 297.0 << 794 << 1123;
    QTest::newRow("A3 landscape") << true << 1 << 420.0 << 297.0 << 1587 << 1123;
    QTest::newRow("A4 landscape") << true << 0 << 297.0 << 210.0 << 1123 << 794;
}

void TestPageSettings::paperSizes()
{
    QFETCH(bool, landscape);
    QFETCH(int, item);
    QFETCH(double, width);
    QFETCH(double, length);
    QFETCH(int, pixelWidth);
    QFETCH(int, pixelHeight);

    // The pixel columns are literals for 96 dpi; at another resolution every row would fail, and
    // this line tells why.
    QCOMPARE(ScreenPixelsPerInch(), 96);
    // Orientation comes before the pick, so in the landscape rows the boxes receive the swapped
    // dimensions. Turning the page afterwards leaves them alone, as landscapeKeepsBoxes() shows.
    if (landscape)
        MainWindowFixture::ClickWidget(MainForm->RadioButton2);
    QCOMPARE(MainForm->RadioButton2->isChecked(), landscape);
    MainWindowFixture::Pick(MainForm->PageSize_ComboBox, item);

    CheckPage(width, length, pixelWidth, pixelHeight);
    QCOMPARE(MainForm->PageWidth_sDecimalSpinEdit->Value(), width);
    QCOMPARE(MainForm->PageHeight_sDecimalSpinEdit->Value(), length);
    // The boxes were written by code: the list stays on the chosen size.
    QCOMPARE(MainForm->PageSize_ComboBox->currentIndex(), item);
    QCOMPARE(MainForm->Zalt_QuickRep->Page().PaperSize(), item == 0 ? TQRPaperSize::A4 : TQRPaperSize::A3);
    QVERIFY(!MainForm->UpdatingPageSize);
}

void TestPageSettings::landscapeKeepsBoxes()
{
    MainWindowFixture::ClickWidget(MainForm->RadioButton2);
    // The page is now 297 x 210 while the boxes still read 210 and 297: after a turn, box text and
    // page dimensions may differ.
    CheckPage(297, 210, 1123, 794);
    QCOMPARE(MainForm->PageWidth_sDecimalSpinEdit->Text(), QStringLiteral("210"));
    QCOMPARE(MainForm->PageHeight_sDecimalSpinEdit->Text(), QStringLiteral("297"));
    QCOMPARE(MainForm->Zalt_QuickRep->Page().Orientation(), TPrinterOrientation::poLandscape);

    MainWindowFixture::ClickWidget(MainForm->RadioButton1);
    CheckPage(210, 297, 794, 1123);
}

void TestPageSettings::typingWidthGoesThroughEveryKeystroke()
{
    QList<double> widths;
    QList<int> items;
    // The slot records the page as it stands when the signal arrives, so the expected lists also
    // require the page to be resized by then.
    connect(MainForm->PageWidth_sDecimalSpinEdit, &TsSpinEditBase::changed, this, [&] {
        widths << MainForm->Zalt_QuickRep->Page().Width();
        items << MainForm->PageSize_ComboBox->currentIndex();
    });
    MainWindowFixture::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("150"));

    // Typing 150 passes through 1 and 15, and both reach the page unclamped. The list moves to its
    // custom item at the first digit and stays there.
    QCOMPARE(widths, (QList<double>{1, 15, 150}));
    QCOMPARE(items, (QList<int>{2, 2, 2}));
    QCOMPARE(MainForm->PageSize_ComboBox->currentText(), QStringLiteral("Др..."));
    QCOMPARE(MainForm->Zalt_QuickRep->Page().PaperSize(), TQRPaperSize::Custom);
    CheckPage(150, 297, MillimetresToPixels(150), 1123);
}

void TestPageSettings::leavingClampsAndAppliesTheClampedValue()
{
    // 50 is applied as typed; only leaving the box raises it to 100, and the page has to follow
    // that second change too.
    MainWindowFixture::TypeInto(MainForm->PageHeight_sDecimalSpinEdit, QStringLiteral("50"));
    QCOMPARE(MainForm->Zalt_QuickRep->Page().Length(), 50.0);
    MainWindowFixture::LeaveBox();
    QCOMPARE(MainForm->PageHeight_sDecimalSpinEdit->Text(), QStringLiteral("100"));
    CheckPage(210, 100, 794, MillimetresToPixels(100));

    // The length stays at 100 from the first half, so this part shows the upper limit of the width
    // alone: 2500 becomes 2000.
    MainWindowFixture::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("2500"));
    MainWindowFixture::LeaveBox();
    QCOMPARE(MainForm->PageWidth_sDecimalSpinEdit->Text(), QStringLiteral("2000"));
    CheckPage(2000, 100, MillimetresToPixels(2000), MillimetresToPixels(100));
}

void TestPageSettings::customPageKeepsItsSizeAcrossOrientation()
{
    MainWindowFixture::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("150"));
    MainWindowFixture::TypeInto(MainForm->PageHeight_sDecimalSpinEdit, QStringLiteral("200"));
    MainWindowFixture::LeaveBox();
    const int w = MillimetresToPixels(150);
    const int h = MillimetresToPixels(200);
    CheckPage(150, 200, w, h);

    // A custom page is not swapped by a turn, unlike A4 or A3: 150 x 200 stays 150 x 200 in both
    // orientations.
    MainWindowFixture::ClickWidget(MainForm->RadioButton2);
    CheckPage(150, 200, w, h);
    MainWindowFixture::ClickWidget(MainForm->RadioButton1);
    CheckPage(150, 200, w, h);
    QCOMPARE(MainForm->PageSize_ComboBox->currentIndex(), 2);
}

void TestPageSettings::standardSizeAfterCustom_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}

void TestPageSettings::standardSizeAfterCustom()
{
    QFETCH(bool, landscape);
    if (landscape)
        MainWindowFixture::ClickWidget(MainForm->RadioButton2);
    MainWindowFixture::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("150"));
    MainWindowFixture::LeaveBox();
    QCOMPARE(MainForm->PageSize_ComboBox->currentIndex(), 2);

    // Picking A4 has to replace the typed 150 as well as the page size. Under landscape the boxes
    // then show 297 and 210, the page's own order.
    MainWindowFixture::Pick(MainForm->PageSize_ComboBox, 0);
    QCOMPARE(MainForm->PageSize_ComboBox->currentIndex(), 0);
    if (landscape) {
        CheckPage(297, 210, 1123, 794);
        QCOMPARE(MainForm->PageWidth_sDecimalSpinEdit->Text(), QStringLiteral("297"));
        QCOMPARE(MainForm->PageHeight_sDecimalSpinEdit->Text(), QStringLiteral("210"));
    } else {
        CheckPage(210, 297, 794, 1123);
        QCOMPARE(MainForm->PageWidth_sDecimalSpinEdit->Text(), QStringLiteral("210"));
        QCOMPARE(MainForm->PageHeight_sDecimalSpinEdit->Text(), QStringLiteral("297"));
    }
}

void TestPageSettings::customItemChangesNoDimension()
{
    MainWindowFixture::Pick(MainForm->PageSize_ComboBox, 1);
    // Choosing the custom item changes the paper kind and keeps the dimensions of the size before
    // it, here 297 x 420 from A3.
    MainWindowFixture::Pick(MainForm->PageSize_ComboBox, 2);
    QCOMPARE(MainForm->Zalt_QuickRep->Page().PaperSize(), TQRPaperSize::Custom);
    CheckPage(297, 420, 1123, 1587);
    QCOMPARE(MainForm->PageWidth_sDecimalSpinEdit->Text(), QStringLiteral("297"));
}

void TestPageSettings::indexSetByCodeRaisesNothing()
{
    // The list now shows A3 while the page remains A4: the page changes when a user picks an item,
    // not when code sets the index.
    MainForm->PageSize_ComboBox->setCurrentIndex(1);
    CheckPage(210, 297, 794, 1123);
    QCOMPARE(MainForm->Zalt_QuickRep->Page().PaperSize(), TQRPaperSize::A4);

    // Checking a radio button by code runs its handler.
    MainForm->RadioButton2->setChecked(true);
    // The turn gives 297 x 210, so it works from the page's own A4 and not from the index set
    // above, which would have given 420 x 297.
    CheckPage(297, 210, 1123, 794);
}

void TestPageSettings::elementsKeepTheirPositions()
{
    // The point lies inside the portrait page of 794 x 1123, but below the 794 pixel height the
    // page has once turned.
    TcxLabel* element = MainWindowFixture::Create(700, 1000);
    QVERIFY(element);
    MainWindowFixture::ClickWidget(MainForm->RadioButton2);
    QCOMPARE(element->pos(), QPoint(700, 1000));
    QCOMPARE(element->Left(), 700);
    QCOMPARE(element->Top(), 1000);
    // Beyond the new page edge, and the Y box is not clamped again yet.
    QVERIFY(element->Top() > MainForm->Zalt_QuickRep->height());
    QCOMPARE(MainForm->Y_sSpinEdit->Text(), QStringLiteral("1000"));
}

ZIFFERON_GUI_TEST_MAIN(TestPageSettings)
#include "test_page_settings.moc"
