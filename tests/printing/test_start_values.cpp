/*
 * Tests the functions that work out where a numbering goes on after a run. ValueOnSheet gives one
 * start value's text on a given sheet, NextStartValues does so for each element on the sheet after
 * the last, and AdvanceStartValues writes the results back into a layout. The values are checked
 * against fixed examples and against the rows that PreparePrintData fills, since a continued run
 * must join up with the printed one. On failure the layout must remain as it was.
 */
#include "model/Exceptions.h"
#include "printing/PrintComposition.h"
#include "printing/PrintReport.h"
#include "printing/StartValues.h"
#include "printing/TClientDataSet.h"

#include <QtTest>

namespace {

LayoutElement element(int tag, const QString& caption)
{
    LayoutElement e;
    e.Tag = tag;
    e.Caption = caption;
    e.Left = 10 * tag;
    e.Top = 20;
    return e;
}

// Returns the message of an Exception, or an empty text when the action went through. Exceptions
// of other types pass on to the caller.
template <typename Action> QString failure(Action&& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace

// The start values that continue a run: each element's value on the sheet
// after the run's last, by the composition's own count-up.
class TestStartValues : public QObject
{
    Q_OBJECT

private slots:
    void nextValue_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("next");
        // 500 sheets carry 0 to 499, so the next run starts at 500.
        QTest::newRow("500 pages of zeros") << "000000" << 500 << "000500";
        QTest::newRow("leading zeros kept") << "0099" << 2 << "0101";
        QTest::newRow("grows a digit") << "9" << 1 << "10";
        // Four steps from -3 reach 1, and the length of two that "-3" sets makes it "01".
        QTest::newRow("through zero") << "-3" << 4 << "01";
        QTest::newRow("leading blank") << " 7" << 1 << "08";
        QTest::newRow("hexadecimal") << "$FF" << 1 << "256";
        QTest::newRow("cut to 20 first") << QString(25, QLatin1Char('0')) << 1
                                         << QString(19, QLatin1Char('0')) + QLatin1Char('1');
        QTest::newRow("ten thousand") << "000100" << 10000 << "010100";
        // Seven steps end exactly on the largest 32-bit value, which is allowed as a start. An
        // eighth would fail, as the failure cases show.
        QTest::newRow("up to the limit") << "2147483640" << 7 << "2147483647";
    }

    void nextValue()
    {
        QFETCH(QString, start);
        QFETCH(int, pages);
        QFETCH(QString, next);
        // Sheets are numbered from 1 and sheet 1 carries the start itself, so the value after the
        // run is on sheet pages + 1.
        QCOMPARE(ValueOnSheet(start, pages + 1), next);
        QCOMPARE(NextStartValues({ element(1, start) }, pages), std::vector<QString> { next });
    }

    // Sheet P + 1 carries what a composition of P + 1 sheets puts on its last
    // row, whichever way that run printed.
    void agreesWithTheComposition()
    {
        // The starts cover the different kinds of counting: kept zeros, a growing number, a
        // negative one, a leading blank and a hexadecimal one.
        const std::vector<LayoutElement> elements { element(1, "000100"), element(2, "9"),
            element(3, "-3"), element(4, " 7"), element(5, "0x1F") };
        for (const int pages : { 1, 2, 5, 37 }) {
            TQRPage page;
            PrintReport report;
            TClientDataSet table;
            // One sheet more than the run is composed, so the value that continues it stands in
            // the row with index pages.
            PreparePrintData(page, -1, elements, pages + 1, 1, false, report, table);
            const std::vector<QString> next = NextStartValues(elements, pages);
            QCOMPARE(next.size(), elements.size());
            for (int column = 0; column < int(elements.size()); ++column) {
                QCOMPARE(next[column], table.Cell(pages, column));
                for (int sheet = 1; sheet <= pages + 1; ++sheet)
                    QCOMPARE(ValueOnSheet(elements[column].Caption, sheet),
                        table.Cell(sheet - 1, column));
            }
        }
    }

    void failuresChangeNothing_data()
    {
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("message");
        // The bad value comes second, so a function that wrote each result at once would already
        // have changed the first element.
        QTest::newRow("not a number")
            << QStringList { "000001", "abc" } << 1 << "'abc' is not a valid integer value";
        QTest::newRow("trailing blank")
            << QStringList { "7 " } << 3 << "'7 ' is not a valid integer value";
        QTest::newRow("empty") << QStringList { "000001", "" } << 1
                               << "'' is not a valid integer value";
        QTest::newRow("at the 32-bit limit")
            << QStringList { "000001", "2147483647" } << 1
            << "'2147483647' cannot be counted up: the next number does not fit in 32 bits";
        // Here the first element fails, and only on the eighth step: seven lead from 2147483640 to
        // the limit.
        QTest::newRow("reaches the limit during the run")
            << QStringList { "2147483640", "000001" } << 8
            << "'2147483647' cannot be counted up: the next number does not fit in 32 bits";
    }

    void failuresChangeNothing()
    {
        QFETCH(QStringList, starts);
        QFETCH(int, pages);
        QFETCH(QString, message);
        PageLayout layout;
        for (int i = 0; i < starts.size(); ++i)
            layout.Elements.push_back(element(i + 1, starts[i]));
        // AdvanceStartValues works on the layout in place, so a copy is needed to compare with
        // afterwards.
        const PageLayout before = layout;
        QCOMPARE(failure([&] { AdvanceStartValues(layout, pages); }), message);
        QVERIFY(layout == before);
    }

    void advanceGivesEveryElementItsNextValue()
    {
        PageLayout layout;
        // The tags run against the order of the list, so a result assigned by tag instead of by
        // position would land on the wrong element.
        layout.Elements = { element(2, "000100"), element(1, "5") };
        AdvanceStartValues(layout, 250);
        QCOMPARE(layout.Elements[0].Caption, QStringLiteral("000350"));
        QCOMPARE(layout.Elements[1].Caption, QStringLiteral("255"));
        QCOMPARE(layout.Elements[0].Tag, 2); // only the values move
    }
};

QTEST_GUILESS_MAIN(TestStartValues)
#include "test_start_values.moc"
