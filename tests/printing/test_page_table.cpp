/*
 * Exercises the in-memory table through its life: define columns, create it, append and edit rows,
 * move about, reverse, close. Writing goes through a pending row that Append() or Edit() opens and
 * Post() or a move closes. Tests that expect an error run the call inside FailureOf(), which hands
 * back the exception's message for comparison. Most tests fill their table with the helper fill(),
 * which leaves it open on the last row posted.
 */
#include "model/Exceptions.h"
#include "printing/TClientDataSet.h"
#include "tests/support/FailureOf.h"

#include <QtTest>

namespace {

// A table with columns "1" and "2" and the given values of column "1".
void fill(TClientDataSet& table, const QStringList& values)
{
    // Lets fill() be called again on the same table; without it the column names would be refused
    // as repeated.
    table.ClearFieldDefs();
    table.AddFieldDef(QStringLiteral("1"));
    table.AddFieldDef(QStringLiteral("2"));
    // Columns are taken from the definitions here, so the definitions must be complete before this
    // call.
    table.CreateDataSet();
    for (const QString& value : values) {
        // SetField() needs the pending row that Append() opens, and Post() ends it. Column "2" is
        // left unwritten.
        table.Append();
        table.SetField(QStringLiteral("1"), value);
        table.Post();
    }
}


} // namespace

class TestPageTable : public QObject
{
    Q_OBJECT

private slots:
    void startsClosedWithoutColumns()
    {
        TClientDataSet table;
        QCOMPARE(table.Name(), QStringLiteral("Data_ClientDataSet"));
        // A closed table still answers questions about its name, state and columns; asking for its
        // rows throws.
        QVERIFY(!table.Active());
        QCOMPARE(table.FieldCount(), 0);
        QCOMPARE(FailureOf<EDatabaseError>([&] { table.RecordCount(); }),
                 QStringLiteral("Data_ClientDataSet: Cannot perform this operation on a closed dataset"));
    }

    // The numbers select a case of the switch in closedTableRefusesRowWork(), where 4 is the
    // default case. A new row here needs its own case there.
    void closedTableRefusesRowWork_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("row count") << 0;
        QTest::newRow("append") << 1;
        QTest::newRow("first") << 2;
        QTest::newRow("next") << 3;
        QTest::newRow("get cell") << 4;
    }

    void closedTableRefusesRowWork()
    {
        QFETCH(int, operation);
        TClientDataSet table(QStringLiteral("Other"));
        // The table is filled before closing, so the columns and a row did exist and the refusal
        // comes from the closed state alone.
        fill(table, {QStringLiteral("a")});
        table.Close();
        const QString message = FailureOf<EDatabaseError>([&] {
            switch (operation) {
            case 0: table.RecordCount(); break;
            case 1: table.Append(); break;
            case 2: table.First(); break;
            case 3: table.Next(); break;
            default: table.Field(QStringLiteral("1")); break;
            }
        });
        QCOMPARE(message, QStringLiteral("Other: Cannot perform this operation on a closed dataset"));
    }

    void repeatedColumnNameFails()
    {
        TClientDataSet table;
        table.AddFieldDef(QStringLiteral("2"));
        QCOMPARE(FailureOf<EComponentError>([&] { table.AddFieldDef(QStringLiteral("2")); }),
                 QStringLiteral("A component named 2 already exists"));
        // The refused name must not have been added a second time.
        QCOMPARE(table.FieldDefs(), QStringList{QStringLiteral("2")});
        table.ClearFieldDefs();
        table.AddFieldDef(QStringLiteral("2")); // cleared definitions may be reused
        QCOMPARE(table.FieldDefs().size(), 1);
    }

    void unknownColumnFailsBehindTableName_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("set cell") << true;
        QTest::newRow("get cell") << false;
    }

    void unknownColumnFailsBehindTableName()
    {
        QFETCH(bool, write);
        TClientDataSet table;
        fill(table, {QStringLiteral("a")});
        // Without Edit() the write would fail for want of a pending row, before it could show the
        // error for the unknown column.
        table.Edit();
        const QString message = FailureOf<EDatabaseError>([&] {
            if (write)
                table.SetField(QStringLiteral("3"), QStringLiteral("x"));
            else
                table.Field(QStringLiteral("3"));
        });
        QCOMPARE(message, QStringLiteral("Data_ClientDataSet: Field '3' not found"));
        // The failed access leaves the row and its values as they were.
        QCOMPARE(table.Field(QStringLiteral("1")), QStringLiteral("a"));
    }

    // A cell holds 20 characters, counted as code points. Longer text is cut without an error, and
    // blanks at either end are kept.
    void cellsKeepTwentyCharacters_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("kept");
        QTest::newRow("short") << QStringLiteral("000000") << QStringLiteral("000000");
        QTest::newRow("trailing blanks") << QStringLiteral("7  ") << QStringLiteral("7  ");
        QTest::newRow("leading blanks") << QStringLiteral("  7") << QStringLiteral("  7");
        QTest::newRow("exactly 20") << QString(20, u'9') << QString(20, u'9');
        QTest::newRow("25 zeros") << QString(25, u'0') << QString(20, u'0');
        // The first two words with their blanks take 18 characters, so two letters of the third
        // remain.
        QTest::newRow("cyrillic") << QStringLiteral("Нумерация страниц бланков") << QStringLiteral("Нумерация страниц бл");
        // Nineteen digits and the emoji make 20 characters but 21 UTF-16 units. Cutting at 20
        // units would leave half a surrogate pair; here the pair stays and the x goes.
        QTest::newRow("pair not split") << QString(19, u'1') + QStringLiteral("\U0001F600x")
                                        << QString(19, u'1') + QStringLiteral("\U0001F600");
        QTest::newRow("empty") << QString() << QString();
    }

    void cellsKeepTwentyCharacters()
    {
        QFETCH(QString, written);
        QFETCH(QString, kept);
        TClientDataSet table;
        fill(table, {written});
        QCOMPARE(table.Field(QStringLiteral("1")), kept);
        // Cell() takes row and column, both counted from 0, and needs no move of the cursor.
        QCOMPARE(table.Cell(0, 0), kept);
    }

    void appendPostAndEdit()
    {
        TClientDataSet table;
        fill(table, {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(table.RecordCount(), 2);
        QCOMPARE(table.FieldCount(), 2);
        QCOMPARE(table.RecNo(), 1); // the posted row stays current
        QVERIFY(table.Field(QStringLiteral("2")).isEmpty()); // never written

        // Without a pending row nothing may be written.
        QCOMPARE(FailureOf<EDatabaseError>([&] { table.SetField(QStringLiteral("1"), QStringLiteral("z")); }),
                 QStringLiteral("Data_ClientDataSet: Dataset not in edit or insert mode"));

        // Back to row 0, so that the Next() below has a row to move to.
        table.First();
        table.Edit();
        table.SetField(QStringLiteral("2"), QStringLiteral("x"));
        table.Next(); // moving on posts the change
        QVERIFY(!table.Pending());
        QCOMPARE(table.Cell(0, 1), QStringLiteral("x"));
        // The cursor is now on the second row.
        QCOMPARE(table.Field(QStringLiteral("1")), QStringLiteral("b"));

        // Appending while a row is pending posts it first.
        table.Append();
        table.SetField(QStringLiteral("1"), QStringLiteral("c"));
        table.Append();
        // Two rows from fill(), the posted "c" and the new row still pending: a pending row
        // already counts.
        QCOMPARE(table.RecordCount(), 4);
        QCOMPARE(table.Cell(2, 0), QStringLiteral("c"));
        // The current row is the one just appended, not "c".
        QVERIFY(table.Field(QStringLiteral("1")).isEmpty());
    }

    // Access by position, as the composition uses it, with short cells and
    // cells whose 20 characters take more than 20 UTF-16 units.
    void positionalAccessAndReversal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("000123");
        QTest::newRow("empty") << QString();
        // Twenty emoji are 20 characters in 40 UTF-16 units, the longest a cell can need.
        QTest::newRow("pairs") << QStringLiteral("\U0001F600").repeated(20);
    }

    void positionalAccessAndReversal()
    {
        QFETCH(QString, text);
        TClientDataSet source(QStringLiteral("Source"));
        fill(source, {QStringLiteral("a"), QStringLiteral("b")});
        source.First();
        source.Edit();
        // Position 1 is column "2". It is written in row 0 so that the text can be followed when
        // the rows are reversed.
        source.SetFieldAt(1, text);
        source.Post();
        QCOMPARE(source.FieldAt(1).toString(), text);
        QCOMPARE(source.CellView(0, 1).toString(), text);
        // The text must not have spilled into the next row.
        QCOMPARE(source.Cell(1, 1), QString());

        // Writing by position needs a pending row too.
        QCOMPARE(FailureOf<EDatabaseError>([&] { source.SetFieldAt(0, QStringLiteral("z")); }),
                 QStringLiteral("Source: Dataset not in edit or insert mode"));

        // Reversing moves whole rows, a long text with its row, and posts a
        // pending row first; the cursor keeps its position.
        source.Append();
        // Left unposted on purpose, so that ReverseRows() has a pending row to deal with.
        source.SetFieldAt(0, QStringLiteral("c"));
        source.ReverseRows();
        QVERIFY(!source.Pending());
        // The cursor stays at position 2, where "c" was; after the reversal that position holds
        // "a".
        QCOMPARE(source.RecNo(), 2);
        QCOMPARE(source.RecordCount(), 3);
        const QStringList firstColumn{source.Cell(0, 0), source.Cell(1, 0), source.Cell(2, 0)};
        QCOMPARE(firstColumn, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
        // The text was in row 0 and has moved to row 2 with its "a".
        QCOMPARE(source.Cell(2, 1), text);
        QCOMPARE(source.Cell(0, 1), QString());
    }

    void columnNamesIgnoreCase()
    {
        TClientDataSet table;
        table.AddFieldDef(QStringLiteral("Abc"));
        // The message quotes the name as just given, not the spelling already defined.
        QCOMPARE(FailureOf<EComponentError>([&] { table.AddFieldDef(QStringLiteral("ABC")); }),
                 QStringLiteral("A component named ABC already exists"));
        table.CreateDataSet();
        table.Append();
        table.SetField(QStringLiteral("abc"), QStringLiteral("v"));
        QCOMPARE(table.Field(QStringLiteral("ABC")), QStringLiteral("v"));
    }

    // Moves on a three-row table: the row made current and both end flags.
    void navigation_data()
    {
        // Each letter is one call, read from left to right: F is First(), L is Last(), P is
        // Prior() and N is Next().
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::newRow("first") << "F" << 0 << true << false;
        QTest::newRow("last") << "L" << 2 << false << true;
        // Stepping off the first row clears bof without setting eof; both flags are down in the
        // middle of the table.
        QTest::newRow("first next") << "FN" << 1 << false << false;
        QTest::newRow("last prior") << "LP" << 1 << false << false;
        // A move past either end leaves the cursor on the end row and raises the flag instead of
        // failing.
        QTest::newRow("prior at first") << "FP" << 0 << true << false;
        QTest::newRow("next at last") << "LN" << 2 << false << true;
        QTest::newRow("next past end twice") << "LNN" << 2 << false << true;
        // Two steps back from row 2 reach row 0, and the third tries to go beyond it. The flag is
        // checked after that extra step, not on arrival.
        QTest::newRow("down to the start") << "LPPP" << 0 << true << false;
        QTest::newRow("up to the end") << "FNNN" << 2 << false << true;
        QTest::newRow("first after last") << "LF" << 0 << true << false;
        QTest::newRow("last after first") << "FL" << 2 << false << true;
    }

    void navigation()
    {
        QFETCH(QString, moves);
        QFETCH(int, row);
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        TClientDataSet table;
        fill(table, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        for (const QChar move : moves) {
            switch (move.unicode()) {
            case u'F': table.First(); break;
            case u'L': table.Last(); break;
            case u'P': table.Prior(); break;
            case u'N': table.Next(); break;
            }
        }
        // RecNo() counts from 0, so it can also serve as the index into the expected values below.
        QCOMPARE(table.RecNo(), row);
        QCOMPARE(table.Bof(), bof);
        QCOMPARE(table.Eof(), eof);
        QCOMPARE(table.Field(QStringLiteral("1")), QStringList({"a", "b", "c"}).at(row));
    }

    // With no rows the flags follow the last call: First() raises both, while Last() leaves eof
    // alone. Reading a cell gives an empty text, where a closed table would throw.
    void emptyOpenTable()
    {
        TClientDataSet table;
        fill(table, {});
        QVERIFY(table.Active());
        QCOMPARE(table.RecordCount(), 0);
        table.First();
        QVERIFY(table.Bof());
        QVERIFY(table.Eof());
        table.Last();
        QVERIFY(table.Eof());
        QVERIFY(!table.Bof());
        table.Next();
        QVERIFY(table.Eof());
        QVERIFY(table.Field(QStringLiteral("1")).isEmpty());
    }

    void closeDropsRowsAndCreateStartsEmpty()
    {
        TClientDataSet table;
        fill(table, {QStringLiteral("a"), QStringLiteral("b")});
        table.Close();
        QVERIFY(!table.Active());
        // -1 stands for no current row.
        QCOMPARE(table.RecNo(), -1);
        // Close() drops the rows but keeps the column definitions, so the table can be created
        // again without defining them anew.
        table.CreateDataSet();
        QCOMPARE(table.RecordCount(), 0);
        QCOMPARE(table.FieldCount(), 2);

        // Creating an open table again also starts it empty.
        fill(table, {QStringLiteral("a")});
        // No Close() comes first: the row is dropped by creating the table over the open one.
        table.CreateDataSet();
        QCOMPARE(table.RecordCount(), 0);
    }

    void columnsFollowTheDefinitionsAtCreate()
    {
        TClientDataSet table;
        fill(table, {QStringLiteral("a")});
        table.ClearFieldDefs();
        // Changing the definitions has no effect on an open table until CreateDataSet() runs, so
        // both old columns are still there.
        QCOMPARE(table.FieldCount(), 2); // the open table keeps its columns
        table.AddFieldDef(QStringLiteral("7"));
        table.CreateDataSet();
        QCOMPARE(table.FieldCount(), 1);
        // Positions are given out afresh at creation: "7" takes 0, and the former column "1" is
        // gone, which ColumnIndex() reports as -1 instead of throwing.
        QCOMPARE(table.ColumnIndex(QStringLiteral("7")), 0);
        QCOMPARE(table.ColumnIndex(QStringLiteral("1")), -1);
    }
};

QTEST_GUILESS_MAIN(TestPageTable)
#include "test_page_table.moc"
