/*
 * Checks how TClientDataSet finds columns by name without regard to case, in a very wide table, in
 * several scripts and after the table is created again. Definitions are collected with
 * AddFieldDef, become columns at CreateDataSet, and are then filled through Append and SetField. A
 * missing name gives -1 from ColumnIndex but an exception from SetField, and FailureOf turns an
 * exception into its message, or into "no error" when nothing was thrown.
 */
#include "model/Exceptions.h"
#include "printing/TClientDataSet.h"
#include "tests/support/FailureOf.h"

#include <QtTest>

// Column names are looked up by an index of their case-folded form; these are
// the cases where such an index could part from comparing names one by one.
class TestPageTableNames : public QObject
{
    Q_OBJECT

private slots:
    void everyColumnOfALargeTableByName()
    {
        constexpr int count = 32000;
        TClientDataSet table;
        for (int k = 1; k <= count; ++k)
            table.AddFieldDef(QString::number(k));
        // The repeat is refused while definitions are still being collected. All 32000 columns are
        // written afterwards, so the refusal must leave the earlier definitions intact.
        QCOMPARE(FailureOf<EComponentError>([&] { table.AddFieldDef(QStringLiteral("17")); }),
            QStringLiteral("A component named 17 already exists"));
        table.CreateDataSet();
        table.Append();
        for (int k = 1; k <= count; ++k)
            table.SetField(QString::number(k), QStringLiteral("v%1").arg(k));
        table.Post();
        for (int k : { 1, 2, 9999, count })
            QCOMPARE(table.FieldAt(table.ColumnIndex(QString::number(k))), QStringLiteral("v%1").arg(k));
        QCOMPARE(table.ColumnIndex(QString::number(count + 1)), -1);
    }

    void namesMatchRegardlessOfCase_data()
    {
        QTest::addColumn<QString>("defined");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("same");
        QTest::newRow("Latin") << "Abc" << "aBC" << true;
        QTest::newRow("Cyrillic") << "Номер" << "НОМЕР" << true;
        // Greek has two small sigmas, one of them for the end of a word. Lower-casing letter by
        // letter would keep them apart, while case folding brings both and the capital together.
        QTest::newRow("Greek final sigma") << "ΣΟΦΟΣ" << "σοφος" << true;
        // Folding letter by letter keeps the sharp s as one character, so six letters face seven.
        // Expanding it to "ss" would wrongly make the names equal.
        QTest::newRow("sharp s is one letter") << "Straße" << "STRASSE" << false;
        QTest::newRow("digits") << "12" << "012" << false;
    }

    void namesMatchRegardlessOfCase()
    {
        QFETCH(QString, defined);
        QFETCH(QString, asked);
        QFETCH(bool, same);
        // The same answer as comparing the two names without regard to case.
        QCOMPARE(defined.compare(asked, Qt::CaseInsensitive) == 0, same);

        TClientDataSet table;
        table.AddFieldDef(defined);
        const QString repeated = FailureOf<EComponentError>([&] { table.AddFieldDef(asked); });
        QCOMPARE(repeated,
            same ? QStringLiteral("A component named %1 already exists").arg(asked)
                 : QStringLiteral("no error"));
        // When the names differ, the probe above has added the asked name as a second definition.
        // Without clearing, the lookups below would find it.
        table.ClearFieldDefs();
        table.AddFieldDef(defined);
        table.CreateDataSet();
        table.Append();
        const QString read = FailureOf<EDatabaseError>([&] { table.SetField(asked, QStringLiteral("x")); });
        QCOMPARE(read,
            same ? QStringLiteral("no error")
                 : QStringLiteral("Data_ClientDataSet: Field '%1' not found").arg(asked));
        QCOMPARE(table.ColumnIndex(asked), same ? 0 : -1);
    }

    // The open table keeps the columns it was created with, whatever happens
    // to the definitions; a new creation takes the new ones.
    void openColumnsStayUntilCreatedAgain()
    {
        TClientDataSet table;
        table.AddFieldDef(QStringLiteral("a"));
        table.AddFieldDef(QStringLiteral("b"));
        table.CreateDataSet();
        table.ClearFieldDefs();
        table.AddFieldDef(QStringLiteral("c"));
        // The columns are still a = 0 and b = 1, although the definitions now hold c alone.
        QCOMPARE(table.ColumnIndex(QStringLiteral("B")), 1);
        QCOMPARE(table.ColumnIndex(QStringLiteral("c")), -1);
        table.CreateDataSet();
        QCOMPARE(table.ColumnIndex(QStringLiteral("C")), 0);
        QCOMPARE(table.ColumnIndex(QStringLiteral("a")), -1);
        table.Close();
        QCOMPARE(table.ColumnIndex(QStringLiteral("c")), -1);
    }
};

QTEST_GUILESS_MAIN(TestPageTableNames)
#include "test_page_table_names.moc"
