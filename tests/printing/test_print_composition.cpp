/*
 * Tests PreparePrintData, which turns a page, layout elements and run settings into a filled table
 * and a report that reads it. Each element becomes a column named after its tag, and its caption
 * is the start value counted up from sheet to sheet. Composer keeps page, report and table between
 * calls, so a test can compose twice and see what the second call replaces or keeps. The
 * data-driven tests compare either the finished rows or the failure's message together with the
 * state in which the table was left.
 */
#include "model/Exceptions.h"
#include "printing/PrintComposition.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"

#include <QtTest>

namespace {

using Rows = QList<QStringList>;

LayoutElement element(int tag, const QString& caption, int left = 10, int top = 20)
{
    LayoutElement e;
    e.Tag = tag;
    e.Caption = caption;
    e.Left = left;
    e.Top = top;
    return e;
}

// Pairs tags and captions by position, so captions must be at least as long as tags. The places
// differ per element: the third one gets Left 20 and Top 10.
std::vector<LayoutElement> elements(const QList<int>& tags, const QStringList& captions)
{
    std::vector<LayoutElement> result;
    for (int i = 0; i < tags.size(); ++i)
        result.push_back(element(tags[i], captions[i], 10 * i, 5 * i));
    return result;
}

// Copies the cells record by record, in column order. The table must be open, because RecordCount
// throws on a closed one.
Rows rowsOf(const TClientDataSet& table)
{
    Rows rows;
    for (int r = 0; r < table.RecordCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table.FieldCount(); ++c)
            row.append(table.Cell(r, c));
        rows.append(row);
    }
    return rows;
}

// A composition with a window's usual page and printer; the failure's
// message, or an empty text when it went through.
struct Composer
{
    // After a composition with elements the report points at this very table through DataSet, so
    // the two are kept together for the same lifetime.
    TQRPage page;
    PrintReport report;
    TClientDataSet table;

    QString compose(const std::vector<LayoutElement>& items, int pages, bool reverse = false,
                    int copies = 1, int printer = -1)
    {
        try {
            // A failure is not rolled back here: report and table stay as the exception left them,
            // and the failure tests inspect exactly that.
            PreparePrintData(page, printer, items, pages, copies, reverse, report, table);
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

class TestPrintComposition : public QObject
{
    Q_OBJECT

private slots:
    void fillsRows_data()
    {
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<Rows>("rows");

        const QList<int> one{1};
        // The first row is the caption itself. Each later row is the number plus one, filled with
        // zeros to the length of the text before: "000000" gives 1 and then "000001".
        QTest::newRow("zeros") << one << QStringList{"000000"} << 3 << false
                               << Rows{{"000000"}, {"000001"}, {"000002"}};
        // The old length is a minimum, not a limit: 9 + 1 needs two characters and gets them.
        QTest::newRow("grows a digit") << one << QStringList{"9"} << 3 << false << Rows{{"9"}, {"10"}, {"11"}};
        QTest::newRow("keeps length") << one << QStringList{"0099"} << 3 << false
                                      << Rows{{"0099"}, {"0100"}, {"0101"}};
        // The sign counts towards the length. "-3" is two characters long, so zero comes out as
        // "00" and one as "01".
        QTest::newRow("negative") << one << QStringList{"-3"} << 5 << false
                                  << Rows{{"-3"}, {"-2"}, {"-1"}, {"00"}, {"01"}};
        // A leading blank is accepted when the number is read and still counts for the length, so
        // 8 is filled to two characters.
        QTest::newRow("leading blank") << one << QStringList{" 7"} << 2 << false << Rows{{" 7"}, {"08"}};
        // The zeros go in front of the sign: -10 + 1 is "-9", one character short of three, which
        // gives "0-9".
        QTest::newRow("negative shrinking") << one << QStringList{"-10"} << 2 << false << Rows{{"-10"}, {"0-9"}};
        // Hexadecimal starts are read but counted on in decimal: $FF is 255, so the next row is
        // 256.
        QTest::newRow("hex") << one << QStringList{"$FF"} << 3 << false << Rows{{"$FF"}, {"256"}, {"257"}};
        // 0x10 is 16, and the four characters of the prefix and digits set the length, so 17
        // becomes "0017".
        QTest::newRow("0x hex") << one << QStringList{"0x10"} << 2 << false << Rows{{"0x10"}, {"0017"}};
        QTest::newRow("x hex") << one << QStringList{"x10"} << 2 << false << Rows{{"x10"}, {"017"}};
        // -$10 is -16. The next value, "-15", is filled to the four characters of the start.
        QTest::newRow("signed hex") << one << QStringList{"-$10"} << 2 << false << Rows{{"-$10"}, {"0-15"}};
        // The largest 32-bit value may stand on the last row, since nothing has to be counted up
        // from it.
        QTest::newRow("up to the largest") << one << QStringList{"2147483646"} << 2 << false
                                           << Rows{{"2147483646"}, {"2147483647"}};
        // The start is cut to 20 characters before anything else, so the next value is filled to
        // 20 as well, not to 25.
        QTest::newRow("25 zeros") << one << QStringList{QString(25, u'0')} << 2 << false
                                  << Rows{{QString(20, u'0')}, {QString(19, u'0') + u'1'}};

        const QList<int> two{1, 2};
        QTest::newRow("two elements") << two << QStringList{"000100", "5"} << 3 << false
                                      << Rows{{"000100", "5"}, {"000101", "6"}, {"000102", "7"}};
        // Reversing turns the order of the rows and keeps each row's values together: the first
        // row now holds 100 + 2 and 5 + 2.
        QTest::newRow("two elements reversed") << two << QStringList{"000100", "5"} << 3 << true
                                               << Rows{{"000102", "7"}, {"000101", "6"}, {"000100", "5"}};
        // Columns follow the order of the list and not the tags: the element tagged 2 comes first,
        // so its 10 stands in the first column.
        QTest::newRow("tags out of page order") << QList<int>{2, 1} << QStringList{"10", "20"} << 2 << false
                                                << Rows{{"10", "20"}, {"11", "21"}};
        QTest::newRow("tags out of page order, reversed") << QList<int>{2, 1} << QStringList{"10", "20"} << 2 << true
                                                          << Rows{{"11", "21"}, {"10", "20"}};
        // With a single page nothing is counted up, so text that is no number goes through
        // unchanged.
        QTest::newRow("one page as typed") << one << QStringList{"abc"} << 1 << false << Rows{{"abc"}};
        QTest::newRow("one page as typed, reversed") << one << QStringList{"abc"} << 1 << true << Rows{{"abc"}};
        QTest::newRow("one page keeps trailing blank") << one << QStringList{"7 "} << 1 << false << Rows{{"7 "}};
        // Columns 1 and 3 are enough for one forward page. The same tags fail once values are
        // counted up or the order is reversed, as the failure cases show.
        QTest::newRow("one page, gap in tags") << QList<int>{1, 3} << QStringList{"1", "2"} << 1 << false
                                               << Rows{{"1", "2"}};
        // The limit of 20 counts a surrogate pair as one character. Nineteen ones and the pair
        // make 20 characters in 21 UTF-16 units, so the x alone is dropped; a cut at 20 units
        // would split the pair.
        const QString pairs = QString(19, u'1') + QStringLiteral("\U0001F600");
        QTest::newRow("one page, surrogate pair, reversed") << one << QStringList{pairs + u'x'} << 1 << true
                                                            << Rows{{pairs}};
        QTest::newRow("four pages reversed") << one << QStringList{"8"} << 4 << true
                                             << Rows{{"11"}, {"10"}, {"9"}, {"8"}};
    }

    void fillsRows()
    {
        QFETCH(QList<int>, tags);
        QFETCH(QStringList, captions);
        QFETCH(int, pages);
        QFETCH(bool, reverse);
        QFETCH(Rows, rows);

        Composer c;
        QCOMPARE(c.compose(elements(tags, captions), pages, reverse), QString());
        QVERIFY(c.table.Active());
        QCOMPARE(rowsOf(c.table), rows);
        // The first row is current when the report starts reading.
        QCOMPARE(c.table.RecNo(), 0);
        QVERIFY(c.table.Bof());
        QVERIFY(!c.table.Pending());
    }

    void fails_data()
    {
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("open"); // the table as the failure left it

        const QList<int> one{1};
        // A trailing blank is refused although a leading one is accepted, and it matters as soon
        // as a second page needs a number.
        QTest::newRow("trailing blank") << one << QStringList{"7 "} << 2 << false
                                        << "'7 ' is not a valid integer value" << true;
        QTest::newRow("letters") << one << QStringList{"abc"} << 2 << false
                                 << "'abc' is not a valid integer value" << true;
        QTest::newRow("empty start") << one << QStringList{""} << 2 << false << "'' is not a valid integer value"
                                     << true;
        // The value is cut to 20 characters before it is read, so the letters are gone from the
        // message. The twenty ones left over are still too large for an integer.
        QTest::newRow("cut value in message") << one << QStringList{QString(20, u'1') + "abc"} << 2 << false
                                              << "'11111111111111111111' is not a valid integer value" << true;
        // The start itself is a valid number; it is the step to the second page that does not fit.
        QTest::newRow("past the largest") << one << QStringList{"2147483647"} << 2 << false
                                          << "'2147483647' cannot be counted up: the next number does not fit in 32 bits"
                                          << true;
        // Three rows succeed, ending in 645, 646 and 647, and the step to the fourth fails. The
        // message names the value reached and not the start.
        QTest::newRow("reaches the largest") << one << QStringList{"2147483645"} << 5 << false
                                             << "'2147483647' cannot be counted up: the next number does not fit in 32 bits"
                                             << true;
        // Columns are named after the tags, here "1" and "3", but counting up looks for them by
        // running number from 1 to the number of elements, so "2" is missing.
        QTest::newRow("gap in tags") << QList<int>{1, 3} << QStringList{"1", "2"} << 2 << false
                                     << "Data_ClientDataSet: Field '2' not found" << true;
        // Reversing looks the columns up by running number even for a single page, where the
        // forward order does not.
        QTest::newRow("gap in tags, one page reversed") << QList<int>{1, 3} << QStringList{"1", "2"} << 1 << true
                                                        << "Data_ClientDataSet: Field '2' not found" << true;
        // Elements are counted up one after the other, so the bad value in column 1 is met before
        // column 2 is looked for.
        QTest::newRow("value checked before the gap") << QList<int>{1, 3} << QStringList{"x", "2"} << 2 << false
                                                      << "'x' is not a valid integer value" << true;
        // The clash arises while the columns are still being defined, before the table is opened.
        // That is why these cases leave it closed, unlike the others.
        QTest::newRow("repeated tag") << QList<int>{2, 2} << QStringList{"1", "2"} << 3 << false
                                      << "A component named 2 already exists" << false;
        QTest::newRow("repeated tag, one page") << QList<int>{2, 2} << QStringList{"1", "2"} << 1 << false
                                                << "A component named 2 already exists" << false;
    }

    void fails()
    {
        QFETCH(QList<int>, tags);
        QFETCH(QStringList, captions);
        QFETCH(int, pages);
        QFETCH(bool, reverse);
        QFETCH(QString, message);
        QFETCH(bool, open);

        Composer c;
        QCOMPARE(c.compose(elements(tags, captions), pages, reverse), message);
        QCOMPARE(c.table.Active(), open);
    }

    void failureKeepsWhatWasWritten()
    {
        Composer c;
        QCOMPARE(c.compose({element(1, "2147483645")}, 5),
                 QStringLiteral("'2147483647' cannot be counted up: the next number does not fit in 32 bits"));
        // The rows finished before the overflow stay in the table, and no half-filled fourth row
        // is among them.
        QCOMPARE(rowsOf(c.table), (Rows{{"2147483645"}, {"2147483646"}, {"2147483647"}}));
    }

    void tenThousandPages()
    {
        Composer c;
        // Row 10000 is the start plus 9999: 1 gives "010000", 7 gives 10006 and $FF, which is 255,
        // gives 10254.
        QCOMPARE(c.compose({element(1, "000001"), element(2, "7"), element(3, "$FF")}, 10000), QString());
        QCOMPARE(c.table.RecordCount(), 10000);
        QCOMPARE(c.table.Cell(9999, 0), QStringLiteral("010000"));
        QCOMPARE(c.table.Cell(9999, 1), QStringLiteral("10006"));
        QCOMPARE(c.table.Cell(9999, 2), QStringLiteral("10254"));

        // The same table is composed again, so the count below also shows that the new rows
        // replace the old ones instead of joining them.
        QCOMPARE(c.compose({element(1, "000001")}, 10000, true), QString());
        QCOMPARE(c.table.RecordCount(), 10000);
        QCOMPARE(c.table.Cell(0, 0), QStringLiteral("010000"));
        QCOMPARE(c.table.Cell(9999, 0), QStringLiteral("000001"));
        // Field reads the current row. That is the first one after a composition, which in
        // reversed order carries the highest number.
        QCOMPARE(c.table.Field(QStringLiteral("1")), QStringLiteral("010000"));
    }

    void bandHoldsOneTextPerElement()
    {
        Composer c;
        // A negative top and one far down the page are chosen to show that positions reach the
        // band unchanged, without being clamped.
        LayoutElement first = element(1, "000000", 120, -4);
        first.Font.Name = QStringLiteral("Liberation Serif");
        first.Font.SetSize(24);
        first.Font.Color = TColor(0x0000FF);
        first.Font.Style = TFontData::fsBold;
        LayoutElement second = element(2, "5", 0, 1100);

        QCOMPARE(c.compose({first, second}, 2), QString());
        // The addresses are compared: the report must read the caller's table and not a copy of
        // it.
        QCOMPARE(c.report.DataSet, &c.table);
        const auto& texts = c.report.QRBand.Controls;
        QCOMPARE(texts.size(), std::size_t(2));
        QCOMPARE(texts[0].Left, 120);
        QCOMPARE(texts[0].Top, -4);
        QCOMPARE(texts[0].Font, first.Font);
        QCOMPARE(texts[0].Tag, 1);
        // The tag written as text is the column's name, and this is what links a text on the band
        // to its values in the table.
        QCOMPARE(texts[0].DataField, QStringLiteral("1"));
        QCOMPARE(texts[1].Left, 0);
        QCOMPARE(texts[1].Top, 1100);
        QCOMPARE(texts[1].Font, second.Font);
        QCOMPARE(texts[1].Tag, 2);
        QCOMPARE(texts[1].DataField, QStringLiteral("2"));
        // The band itself is never resized.
        QCOMPARE(c.report.QRBand.HeightMm, 264.05);
        QCOMPARE(c.report.QRBand.WidthMm, 210.08);
    }

    void bandTextsLiveUntilTheNextComposition_data()
    {
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("fields"); // the band's texts afterwards
        QTest::addColumn<bool>("open");

        QTest::newRow("replaced") << QList<int>{1} << QStringList{"9"} << 2 << QStringList{"1"} << true;
        // An empty list counts as success and closes the table, yet the texts of the earlier
        // composition remain on the band.
        QTest::newRow("no element keeps them") << QList<int>{} << QStringList{} << 2 << QStringList{"1", "2", "3"}
                                               << false;
        // The last two cases fix the order of the steps. A repeated tag fails before the band is
        // rebuilt, so the old texts survive; a bad value fails after that, when the new texts are
        // in place and the table is open.
        QTest::newRow("repeated tag keeps them") << QList<int>{1, 1} << QStringList{"1", "1"} << 2
                                                 << QStringList{"1", "2", "3"} << false;
        QTest::newRow("bad value replaced them") << QList<int>{1, 2} << QStringList{"1", "x"} << 2
                                                 << QStringList{"1", "2"} << true;
    }

    void bandTextsLiveUntilTheNextComposition()
    {
        QFETCH(QList<int>, tags);
        QFETCH(QStringList, captions);
        QFETCH(int, pages);
        QFETCH(QStringList, fields);
        QFETCH(bool, open);

        Composer c;
        QCOMPARE(c.compose(elements({1, 2, 3}, {"1", "2", "3"}), 4), QString());
        // The result is dropped on purpose, since some cases fail here and what counts is the
        // state left behind.
        c.compose(elements(tags, captions), pages);
        QStringList band;
        for (const TQRDBText& text : c.report.QRBand.Controls)
            band.append(text.DataField);
        QCOMPARE(band, fields);
        QCOMPARE(c.table.Active(), open);
    }

    void noElementLeavesTheTableClosed()
    {
        Composer c;
        QCOMPARE(c.compose({element(1, "1")}, 3), QString());
        QVERIFY(c.table.Active());
        // The table is still open from the composition before, so an empty list has to close it
        // and drop its columns, not merely skip the filling.
        QCOMPARE(c.compose({}, 3, true, 4, 2), QString());
        QVERIFY(!c.table.Active());
        QCOMPARE(c.table.FieldCount(), 0);
        try {
            c.table.RecordCount();
            QFAIL("a closed table has no row count");
        } catch (const EDatabaseError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Data_ClientDataSet: Cannot perform this operation on a closed dataset"));
        }
        // The settings are copied all the same.
        QCOMPARE(c.report.PrinterSettings.Copies, 4);
        QCOMPARE(c.report.PrinterSettings.PrinterListIndex, 2);
    }

    void everyCompositionStartsAfresh()
    {
        Composer c;
        QCOMPARE(c.compose(elements({1, 2}, {"1", "2"}), 5), QString());
        // This failure leaves the table open. The next composition must start from there and carry
        // over neither its row nor the second column of the first composition.
        QCOMPARE(c.compose({element(1, "abc")}, 3), QStringLiteral("'abc' is not a valid integer value"));
        QCOMPARE(c.compose({element(1, "7")}, 2), QString());
        QCOMPARE(rowsOf(c.table), (Rows{{"7"}, {"8"}}));
        QCOMPARE(c.table.FieldDefs(), QStringList{"1"});
    }

    void copiesSettings_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("width");  // mm, custom pages only
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("expectedWidth");
        QTest::addColumn<double>("expectedLength");

        const int a4 = int(TQRPaperSize::A4), a3 = int(TQRPaperSize::A3), custom = int(TQRPaperSize::Custom);
        const int portrait = int(TPrinterOrientation::poPortrait);
        const int landscape = int(TPrinterOrientation::poLandscape);
        QTest::newRow("A4 portrait") << a4 << portrait << 0.0 << 0.0 << 210.0 << 297.0;
        // Named sizes swap width and length with the orientation: A4 turns from 210 x 297 into 297
        // x 210.
        QTest::newRow("A4 landscape") << a4 << landscape << 0.0 << 0.0 << 297.0 << 210.0;
        QTest::newRow("A3 portrait") << a3 << portrait << 0.0 << 0.0 << 297.0 << 420.0;
        QTest::newRow("A3 landscape") << a3 << landscape << 0.0 << 0.0 << 420.0 << 297.0;
        QTest::newRow("custom 150 x 200") << custom << portrait << 150.0 << 200.0 << 150.0 << 200.0;
        // A custom size is taken as entered, so landscape leaves 150 x 200 as it is.
        QTest::newRow("custom landscape") << custom << landscape << 150.0 << 200.0 << 150.0 << 200.0;
        QTest::newRow("custom fraction") << custom << portrait << 100.5 << 2000.0 << 100.5 << 2000.0;
    }

    void copiesSettings()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(double, width);
        QFETCH(double, length);
        QFETCH(double, expectedWidth);
        QFETCH(double, expectedLength);

        Composer c;
        c.page.SetPaperSize(TQRPaperSize(paper));
        c.page.SetOrientation(TPrinterOrientation(orientation));
        // Width and length are set for named sizes too, with zeros. The expected sizes show that
        // those zeros do not override the paper's own measures.
        c.page.SetWidth(width);
        c.page.SetLength(length);

        // A fresh report (the first composition) and one that printed on
        // another custom size before both take the page's size.
        PrintReport used;
        used.Page.SetPaperSize(TQRPaperSize::Custom);
        used.Page.SetWidth(90);
        used.Page.SetLength(120);
        for (PrintReport* report : {&c.report, &used}) {
            // Called directly because Composer would use its own report. The printer, 3, and the
            // copies, 7, differ so that a mix-up of the two would show.
            PreparePrintData(c.page, 3, {element(1, "1")}, 1, 7, false, *report, c.table);
            QCOMPARE(int(report->Page.PaperSize()), paper);
            QCOMPARE(int(report->Page.Orientation()), orientation);
            QCOMPARE(report->Page.Width(), expectedWidth);
            QCOMPARE(report->Page.Length(), expectedLength);
            QCOMPARE(report->Page.PixelWidth(), c.page.PixelWidth());
            QCOMPARE(report->Page.PixelHeight(), c.page.PixelHeight());
            QCOMPARE(report->PrinterSettings.PrinterListIndex, 3);
            QCOMPARE(report->PrinterSettings.Copies, 7);
        }
    }

    void namedPageAfterCustomOne()
    {
        Composer c;
        c.page.SetPaperSize(TQRPaperSize::Custom);
        c.page.SetWidth(150);
        c.page.SetLength(200);
        QCOMPARE(c.compose({element(1, "1")}, 1), QString());
        // The page has held 150 x 200 until now, and so has the report. Neither may shine through
        // once a named size is chosen.
        c.page.SetPaperSize(TQRPaperSize::A4);
        c.page.SetOrientation(TPrinterOrientation::poLandscape);
        QCOMPARE(c.compose({element(1, "1")}, 1), QString());
        QCOMPARE(c.report.Page.PaperSize(), TQRPaperSize::A4);
        QCOMPARE(c.report.Page.Width(), 297.0);
        QCOMPARE(c.report.Page.Length(), 210.0);
    }

    void leavesRunSettingsAlone()
    {
        // The page range and title belong to the run, not the composition.
        Composer c;
        // The range is set before composing 30 sheets, so a composition that reset it to the whole
        // run would be caught.
        c.report.PrinterSettings.FirstPage = 11;
        c.report.PrinterSettings.LastPage = 20;
        c.report.ReportTitle = QStringLiteral("Нумерация с 11 по 20");
        QCOMPARE(c.compose({element(1, "1")}, 30), QString());
        QCOMPARE(c.report.PrinterSettings.FirstPage, 11);
        QCOMPARE(c.report.PrinterSettings.LastPage, 20);
        QCOMPARE(c.report.ReportTitle, QStringLiteral("Нумерация с 11 по 20"));
    }
};

QTEST_GUILESS_MAIN(TestPrintComposition)
#include "test_print_composition.moc"
