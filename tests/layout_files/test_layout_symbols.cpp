/*
 * Checks that barcode symbols and turned captions survive a write and a read of the layout text. A
 * table supplies a font name and an angle; the test builds a two-label page, writes it, reads it
 * back, compares fields and writes it again. It then searches the raw lines to see where the angle
 * line stands and that the neighbouring label is unaffected.
 */
#include "barcode/Symbology.h"
#include "layout_files/LayoutReader.h"
#include "layout_files/LayoutWriter.h"
#include "model/ElementTurn.h"

#include <QtTest>

namespace {
LayoutElement element(int tag, const QString& font, int angle)
{
    LayoutElement e;
    e.Tag = tag;
    // Tag 1 gives 40 and tag 2 gives 80, so the two labels do not share a position.
    e.Left = 40 * tag;
    e.Top = 30;
    e.Caption = QStringLiteral("000100");
    e.ParentFont = false;
    e.Font.Name = font;
    e.Font.Color = clBlack;
    SetElementAngle(e, angle);
    return e;
}

// The element's lines, from its header to its end.
QList<QByteArray> elementLines(const QByteArray& text, int index)
{
    const QList<QByteArray> lines = text.split('\n');
    QList<QByteArray> out;
    // Starts at -1 so the first header makes it 0 and index counts from zero; an index past the
    // last label yields an empty list.
    int seen = -1;
    for (const QByteArray& line : lines) {
        if (line.trimmed().startsWith("object TcxLabel"))
            ++seen;
        if (seen == index)
            out.append(line.trimmed());
        if (seen == index && line.trimmed() == "end")
            break;
    }
    return out;
}
} // namespace

// Symbols and turns live in lines every installation already reads: the font
// name and Properties.Angle, where the element class declares it.
class TestLayoutSymbols : public QObject
{
    Q_OBJECT

private slots:
    void symbolsAndTurnsRoundTrip_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("angle");
        QTest::newRow("qr upright") << SymbologyFontName(Symbology::Qr) << 0;
        QTest::newRow("code 128 turned") << SymbologyFontName(Symbology::Code128) << 90;
        QTest::newRow("text turned") << QStringLiteral("Arial") << 270;
        // A negative angle must come back as -45, not as the equivalent 315.
        QTest::newRow("any whole angle") << QStringLiteral("Arial") << -45;
        QTest::newRow("data matrix upside down") << SymbologyFontName(Symbology::DataMatrix) << 180;
    }

    void symbolsAndTurnsRoundTrip()
    {
        QFETCH(QString, font);
        QFETCH(int, angle);
        PageLayout layout;
        layout.Elements = { element(1, QStringLiteral("Arial"), 0), element(2, font, angle) };
        const QByteArray text = WriteLayout(layout);
        const PageLayout read = ReadLayout(text);
        QCOMPARE(read.Elements.size(), std::size_t(2));
        QCOMPARE(read.Elements[1].Font.Name, font);
        QCOMPARE(ElementAngle(read.Elements[1]), angle);
        QCOMPARE(read.Elements[1].Caption, QStringLiteral("000100"));
        // A second write must match byte for byte, which also catches changes in written fields
        // not compared above.
        QCOMPARE(WriteLayout(read), text);

        // The line comes after ParentFont and before Style, as declared, and
        // only when the element is turned.
        const QList<QByteArray> lines = elementLines(text, 1);
        const QByteArray angleLine = "Properties.Angle = " + QByteArray::number(angle);
        if (angle == 0) {
            QVERIFY(!text.contains("Properties.Angle"));
        } else {
            const qsizetype at = lines.indexOf(angleLine);
            // Rules out both a missing line, where indexOf gives -1, and index 0, so at - 1 below
            // is a valid index.
            QVERIFY2(at > 0, text.constData());
            QVERIFY(lines[at - 1].startsWith("ParentFont"));
            QVERIFY(lines[at + 1].startsWith("Style."));
        }
        // The upright element beside it is written as before.
        QCOMPARE(elementLines(text, 0),
            elementLines(WriteLayout(PageLayout { layout.Page, {}, { layout.Elements[0] } }), 0));
    }
};

QTEST_GUILESS_MAIN(TestLayoutSymbols)
#include "test_layout_symbols.moc"
