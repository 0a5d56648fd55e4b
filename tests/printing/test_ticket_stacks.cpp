/*
 * Checks the order in which elements on a sheet are read and the numbers that stacks of cut
 * tickets start with. The data tables place elements by pixel position in creation order, and
 * elementsAt() turns the positions into layout elements. ReadingOrder() answers with creation
 * indexes. TicketStacks is built from the elements, the number of elements per ticket and the
 * number of sheets; Lines() then describes the stacks and ApplyTo() writes the starting numbers
 * back into the captions. Bad input has to fail while TicketStacks is being built, before either
 * method is called.
 */
#include "model/Exceptions.h"
#include "model/ReadingOrder.h"
#include "printing/TicketStacks.h"
#include "tests/support/FailureOf.h"

#include <QtTest>

namespace {

struct Spot
{
    int left;
    int top;
};

// Elements at the given spots, in that (creation) order.
std::vector<LayoutElement> elementsAt(
    const QList<Spot>& spots, const QString& caption = QStringLiteral("1"), int fontHeight = -13)
{
    std::vector<LayoutElement> result;
    int tag = 0;
    for (const Spot& spot : spots) {
        LayoutElement e;
        e.Tag = tag++;
        e.Left = spot.left;
        e.Top = spot.top;
        e.Caption = caption;
        e.Font.Height = fontHeight;
        result.push_back(e);
    }
    return result;
}

QStringList captions(const std::vector<LayoutElement>& elements)
{
    QStringList result;
    for (const LayoutElement& e : elements)
        result.append(e.Caption);
    return result;
}


} // namespace

// Lets QtTest carry a list of spots as a data column. The macro specialises a Qt template, so it
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Spot>)

class TestTicketStacks : public QObject
{
    Q_OBJECT

private slots:
    void readingOrder_data()
    {
        QTest::addColumn<QList<Spot>>("spots");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<QList<int>>("order");

        // The expected list names elements by creation index: 1 and 3 share the upper row at top
        // 20, left one first, then 2 and 0 follow at top 500.
        QTest::newRow("2 x 2 grid created scrambled") << QList<Spot> { { 400, 500 }, { 10, 20 },
            { 10, 500 }, { 400, 20 } } << -13 << QList<int> { 1, 3, 2, 0 };
        // Taken by top alone, the lowered and raised labels would swap rows'
        // order within their row.
        QTest::newRow("two rows of three, some a few pixels off") << QList<Spot> {
            { 500, 98 }, { 250, 300 }, { 10, 104 }, { 10, 301 }, { 500, 296 }, { 250, 100 }
        } << -13 << QList<int> { 2, 5, 0, 3, 1, 4 };
        // Half of height 20 is 10 pixels. A label 9 pixels lower still belongs to the row, so the
        // one at left 10 is read before the one at left 300.
        QTest::newRow("just under half the height lower: same row")
            << QList<Spot> { { 300, 100 }, { 10, 109 } } << -20 << QList<int> { 1, 0 };
        // At exactly 10 pixels the lower label starts a new row, so the limit itself no longer
        // counts as the same row.
        QTest::newRow("half the height lower: next row")
            << QList<Spot> { { 300, 100 }, { 10, 110 } } << -20 << QList<int> { 0, 1 };
        // Only the magnitude of the font height matters: 20 gives the same 10-pixel limit as -20.
        QTest::newRow("positive font height counts as well")
            << QList<Spot> { { 300, 100 }, { 10, 109 } } << 20 << QList<int> { 1, 0 };
        QTest::newRow("one column") << QList<Spot> { { 10, 300 }, { 10, 100 }, { 10, 200 } } << -13
                                    << QList<int> { 1, 2, 0 };
        // Nothing but the creation index tells these two apart, so the sort must keep equal
        // elements in their given order.
        QTest::newRow("same spot keeps creation order")
            << QList<Spot> { { 10, 10 }, { 10, 10 } } << -13 << QList<int> { 0, 1 };
        QTest::newRow("none") << QList<Spot> {} << -13 << QList<int> {};
    }

    void readingOrder()
    {
        QFETCH(QList<Spot>, spots);
        QFETCH(int, fontHeight);
        QFETCH(QList<int>, order);
        const std::vector<int> found
            = ReadingOrder(elementsAt(spots, QStringLiteral("1"), fontHeight));
        QCOMPARE(QList<int>(found.begin(), found.end()), order);
    }

    void startValues_data()
    {
        QTest::addColumn<QList<Spot>>("spots");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("perTicket");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("after"); // in creation order
        QTest::addColumn<QStringList>("lines");

        const QList<Spot> grid { { 400, 500 }, { 10, 20 }, { 10, 500 }, { 400, 20 } };
        // Each stack holds 250 numbers, so the element at reading position k, counted from 0,
        // starts at 1 + 250 * k. The first one created sits at the bottom right, position 3, and
        // gets 0751.
        QTest::newRow("four tickets, 250 sheets")
            << grid << "0001" << 1 << 250 << QStringList { "0751", "0001", "0501", "0251" }
            << QStringList { "1: 0001 – 0250", "2: 0251 – 0500", "3: 0501 – 0750",
                   "4: 0751 – 1000" };
        // Each row: a ticket and its stub to the right.
        QTest::newRow("tickets with stubs")
            << grid << "000001" << 2 << 100
            << QStringList { "000101", "000001", "000101", "000001" }
            << QStringList { "1: 000001 – 000100", "2: 000101 – 000200" };
        // Four elements per ticket make one ticket on the sheet, hence a single stack and no
        // offset between the elements.
        QTest::newRow("one ticket of all four keeps the start")
            << grid << "0001" << 4 << 250 << QStringList { "0001", "0001", "0001", "0001" }
            << QStringList { "1: 0001 – 0250" };
        // With one sheet the stacks differ by 1. The start is one character wide, so 10 simply
        // grows wider and 7, 8 and 9 get no zeros.
        QTest::newRow("one sheet")
            << grid << "7" << 1 << 1 << QStringList { "10", "7", "9", "8" }
            << QStringList { "1: 7 – 7", "2: 8 – 8", "3: 9 – 9", "4: 10 – 10" };
        // Three characters are the least width, not a limit on the value: 098 and 099 keep their
        // zero, 100 and 101 need none.
        QTest::newRow("grows past the zeros")
            << grid << "098" << 1 << 1 << QStringList { "101", "098", "100", "099" }
            << QStringList { "1: 098 – 098", "2: 099 – 099", "3: 100 – 100", "4: 101 – 101" };
        // A hexadecimal start is read once, then counted on in decimal, as
        // wide as the text before.
        QTest::newRow("hexadecimal start")
            << grid << "$10" << 1 << 2 << QStringList { "022", "$10", "020", "018" }
            << QStringList { "1: $10 – 017", "2: 018 – 019", "3: 020 – 021", "4: 022 – 023" };
        // The second stack starts at 2147483548 + 50 = 2147483598 and its 50th sheet is
        // 2147483647, the largest signed 32-bit number. This must still pass.
        QTest::newRow("last sheet reaches the 32-bit limit")
            << QList<Spot> { { 10, 20 }, { 400, 20 } } << "2147483548" << 1 << 50
            << QStringList { "2147483548", "2147483598" }
            << QStringList { "1: 2147483548 – 2147483597", "2: 2147483598 – 2147483647" };
        // An empty sheet is not an error: there are no lines and nothing to renumber.
        QTest::newRow("no element")
            << QList<Spot> {} << "1" << 1 << 10 << QStringList {} << QStringList {};
    }

    void startValues()
    {
        QFETCH(QList<Spot>, spots);
        QFETCH(QString, start);
        QFETCH(int, perTicket);
        QFETCH(int, pages);
        QFETCH(QStringList, after);
        QFETCH(QStringList, lines);

        std::vector<LayoutElement> elements = elementsAt(spots, start);
        const TicketStacks stacks(elements, perTicket, pages);
        QCOMPARE(stacks.Lines(), lines);
        // The stacks must be built before this call, because it overwrites the captions that the
        // start is read from.
        stacks.ApplyTo(elements);
        QCOMPARE(captions(elements), after);
    }

    // Only the first element's start counts; the others' are replaced.
    void otherStartsAreReplaced()
    {
        // The second element created lies further left, so it is the first in reading order. Its
        // 0100 is the start, and five sheets later the other stack begins at 0105.
        std::vector<LayoutElement> elements = elementsAt({ { 400, 20 }, { 10, 20 } });
        elements[0].Caption = QStringLiteral("not a number");
        elements[1].Caption = QStringLiteral("0100");
        TicketStacks(elements, 1, 5).ApplyTo(elements);
        QCOMPARE(captions(elements), (QStringList { "0105", "0100" }));
    }

    void failures_data()
    {
        QTest::addColumn<int>("elementCount");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("perTicket");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("message");

        QTest::newRow("six elements, four per ticket")
            << 6 << "1" << 4 << 10
            << QStringLiteral("Элементов на листе: 6, элементов на билете: 4 — 6 не делится на 4");
        QTest::newRow("more per ticket than elements")
            << 2 << "1" << 3 << 10
            << QStringLiteral("Элементов на листе: 2, элементов на билете: 3 — 2 не делится на 3");
        // Zero has to be caught before a remainder is taken, since integer division by zero is
        // undefined in C++.
        QTest::newRow("none per ticket")
            << 2 << "1" << 0 << 10
            << QStringLiteral("Элементов на листе: 2, элементов на билете: 0 — 2 не делится на 0");
        QTest::newRow("start not a number")
            << 4 << "12a" << 1 << 10 << QStringLiteral("'12a' is not a valid integer value");
        // One more than the start that still passes above: the second stack begins at 2147483599
        // and its 50th sheet would need 2147483648. The message names the last number that fits.
        QTest::newRow("last sheet beyond the 32-bit limit")
            << 2 << "2147483549" << 1 << 50
            << QStringLiteral(
                   "'2147483647' cannot be counted up: the next number does not fit in 32 bits");
    }

    void failures()
    {
        QFETCH(int, elementCount);
        QFETCH(QString, start);
        QFETCH(int, perTicket);
        QFETCH(int, pages);
        QFETCH(QString, message);

        QList<Spot> spots;
        for (int i = 0; i < elementCount; ++i)
            spots.append({ 10 + 200 * i, 20 });
        const std::vector<LayoutElement> elements = elementsAt(spots, start);
        // Building the object is enough to provoke the failure; neither Lines() nor ApplyTo() is
        // reached.
        QCOMPARE(FailureOf<Exception>([&] { TicketStacks(elements, perTicket, pages); }), message);
    }
};

QTEST_GUILESS_MAIN(TestTicketStacks)
#include "test_ticket_stacks.moc"
