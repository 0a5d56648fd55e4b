/*
 * Checks how the page settings panel and a page are brought into agreement. Rows in
 * panelFollowsPage_data() describe a page as loaded and the list item chosen before, then the item
 * and page expected after PageSizeItemAfterLoad(). The other tests call BringPageSettingsInLine()
 * and look at the item and the two size boxes it returns. In the expected values item 0 is A4, 1
 * is A3 and 2 is a custom size.
 */
#include "layout_files/PageSettingsAfterLoad.h"

#include <QTest>

// addColumn() and QFETCH carry values in QVariant, so both types must be declared as metatypes.
Q_DECLARE_METATYPE(TQRPaperSize)
Q_DECLARE_METATYPE(TPrinterOrientation)

class TestPageSettingsAfterLoad : public QObject
{
    Q_OBJECT

private slots:
    void panelFollowsPage_data()
    {
        QTest::addColumn<TQRPaperSize>("paperSize");
        QTest::addColumn<TPrinterOrientation>("orientation");
        QTest::addColumn<double>("width"); // mm, as the file left the page
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("previousItem");
        QTest::addColumn<int>("item");
        QTest::addColumn<TQRPaperSize>("pageSize");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("pageLength");

        const auto P = TPrinterOrientation::poPortrait;
        const auto L = TPrinterOrientation::poLandscape;
        QTest::newRow("A4 portrait") << TQRPaperSize::A4 << P << 210.0 << 297.0 << 2 << 0
                                     << TQRPaperSize::A4 << 210.0 << 297.0;
        // Width is the horizontal side as oriented, so A3 landscape is 420 by 297.
        QTest::newRow("A3 landscape") << TQRPaperSize::A3 << L << 420.0 << 297.0 << 0 << 1
                                      << TQRPaperSize::A3 << 420.0 << 297.0;
        QTest::newRow("custom kept") << TQRPaperSize::Custom << P << 150.0 << 200.0 << 0 << 2
                                     << TQRPaperSize::Custom << 150.0 << 200.0;
        // Landscape does not swap the sides of a custom size: 150 by 200 stays as it is.
        QTest::newRow("custom landscape kept") << TQRPaperSize::Custom << L << 150.0 << 200.0 << 1
                                               << 2 << TQRPaperSize::Custom << 150.0 << 200.0;
        QTest::newRow("custom too wide") << TQRPaperSize::Custom << P << 2500.0 << 200.0 << 0 << 2
                                         << TQRPaperSize::Custom << 2000.0 << 200.0;
        // Both sides end at the lower limit of 100 mm, as 2500 ends at the upper limit of 2000 in
        // the row above.
        QTest::newRow("custom too small") << TQRPaperSize::Custom << P << 50.0 << 99.4 << 0 << 2
                                          << TQRPaperSize::Custom << 100.0 << 100.0;
        QTest::newRow("custom fractions shown whole")
            << TQRPaperSize::Custom << P << 150.6 << 200.4 << 0 << 2 << TQRPaperSize::Custom
            << 151.0 << 200.0;
        // Letter is not in the list, so the item chosen before wins and the page itself changes to
        // that paper.
        QTest::newRow("Letter with A4 item") << TQRPaperSize::Letter << P << 215.9 << 279.4 << 0
                                             << 0 << TQRPaperSize::A4 << 210.0 << 297.0;
        QTest::newRow("Letter landscape with A3 item")
            << TQRPaperSize::Letter << L << 279.4 << 215.9 << 1 << 1 << TQRPaperSize::A3 << 420.0
            << 297.0;
        // With the custom item chosen before, Letter becomes a custom page of the same size, and
        // 215.9 stays unrounded, unlike the 150.6 of a page loaded as custom.
        QTest::newRow("Letter with custom item") << TQRPaperSize::Letter << P << 215.9 << 279.4 << 2
                                                 << 2 << TQRPaperSize::Custom << 215.9 << 279.4;
    }

    void panelFollowsPage()
    {
        QFETCH(TQRPaperSize, paperSize);
        QFETCH(TPrinterOrientation, orientation);
        QFETCH(double, width);
        QFETCH(double, length);
        QFETCH(int, previousItem);
        QFETCH(int, item);
        QFETCH(TQRPaperSize, pageSize);
        QFETCH(double, pageWidth);
        QFETCH(double, pageLength);

        // As a file leaves it: size and orientation, then all values.
        TQRPage page;
        page.SetOrientation(orientation);
        page.SetPaperSize(paperSize);
        // SetValue() takes tenths of a millimetre, so 215.9 mm goes in as 2159, while Width() and
        // Length() answer in millimetres.
        page.SetValue(TQRPage::WidthValue, width * 10);
        page.SetValue(TQRPage::LengthValue, length * 10);

        // This call adjusts the page as well as returning the item, so it has to come before the
        // checks on the page.
        QCOMPARE(PageSizeItemAfterLoad(page, previousItem), item);
        QCOMPARE(page.PaperSize(), pageSize);
        QCOMPARE(page.Orientation(), orientation);
        QCOMPARE(page.Width(), pageWidth);
        QCOMPARE(page.Length(), pageLength);
    }

    void boxesShowThePage()
    {
        TQRPage a3;
        a3.SetPaperSize(TQRPaperSize::A3);
        a3.SetOrientation(TPrinterOrientation::poLandscape);
        QCOMPARE(BringPageSettingsInLine(a3, {}), (PageSettingsPanelState { 1, 420, 297 }));
        // At 96 pixels per inch 420 mm is 1587.4 pixels and 297 mm is 1122.5, which round to 1587
        // and 1123.
        QCOMPARE(a3.PixelWidth(), 1587);
        QCOMPARE(a3.PixelHeight(), 1123);

        // A custom item leaves the boxes as they were for a paper size the
        // list does not offer.
        TQRPage letter;
        letter.SetPaperSize(TQRPaperSize::Letter);
        QCOMPARE(BringPageSettingsInLine(letter, { 2, 300, 400 }),
            (PageSettingsPanelState { 2, 300, 400 }));
    }

    // A box whose text stays the same raises no change, so the page keeps a
    // dimension the box would have rounded.
    void unchangedBoxLeavesPage()
    {
        TQRPage page;
        page.SetPaperSize(TQRPaperSize::Custom);
        page.SetWidth(150.4);
        page.SetLength(200);
        // The width box already reads 150, which is also what 150.4 shows as, so the page keeps
        // its fraction. The length box goes from 297 to 200.
        QCOMPARE(BringPageSettingsInLine(page, { 2, 150, 297 }),
            (PageSettingsPanelState { 2, 150, 200 }));
        QCOMPARE(page.Width(), 150.4);
        QCOMPARE(page.Length(), 200.0);
    }
};

QTEST_GUILESS_MAIN(TestPageSettingsAfterLoad)
#include "test_page_settings_after_load.moc"
