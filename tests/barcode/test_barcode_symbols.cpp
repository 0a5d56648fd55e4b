/*
 * Checks the barcode calculations without printing or painting anything. A font name selects a
 * symbology, EncodeBarcode turns a value and a point size into bars and captions, and TurnedBox
 * and TurnedSize place the result at an angle. Bars, captions and Size are in the symbol's own
 * units, which UnitMm converts to millimetres, while SizeMm is already converted. The tests share
 * no state and can run in any order.
 */
#include "barcode/BarcodeSymbol.h"
#include "barcode/Symbology.h"
#include "model/ElementTurn.h"

#include <QtTest>

// Data columns and QFETCH pass values through Qt's meta-type system, which has to know the enum.
Q_DECLARE_METATYPE(Symbology)

// A value as a symbol's shapes: which values each symbology carries, and the
// size the element's point size gives its modules.
class TestBarcodeSymbols : public QObject
{
    Q_OBJECT

private slots:
    void fontNamesNameSymbologies()
    {
        for (Symbology symbology : AllSymbologies) {
            QCOMPARE(SymbologyOfFont(SymbologyFontName(symbology)), symbology);
            QVERIFY(SymbologyFontName(symbology).startsWith(QStringLiteral("Штрихкод ")));
        }
        // The loop would still pass if both functions changed a name together; these literals hold
        // the spelling itself.
        QCOMPARE(SymbologyOfFont(QStringLiteral("Штрихкод QR")), Symbology::Qr);
        QCOMPARE(SymbologyOfFont(QStringLiteral("Штрихкод ITF")), Symbology::Interleaved2of5);
        // Exactly the name: anything else is a font.
        QCOMPARE(SymbologyOfFont(QStringLiteral("штрихкод qr")), Symbology::None);
        QCOMPARE(SymbologyOfFont(QStringLiteral("Штрихкод QR ")), Symbology::None);
        QCOMPARE(SymbologyOfFont(QStringLiteral("Arial")), Symbology::None);
    }

    void carries_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("carried");
        QTest::newRow("itf digits") << Symbology::Interleaved2of5 << "000100" << true;
        QTest::newRow("itf letter") << Symbology::Interleaved2of5 << "12a4" << false;
        QTest::newRow("itf sign") << Symbology::Interleaved2of5 << "-12" << false;
        QTest::newRow("code39 set") << Symbology::Code39 << "AB-12 $/+%." << true;
        // zint would print capitals: another value.
        QTest::newRow("code39 lower case") << Symbology::Code39 << "abc" << false;
        // The star is Code 39's start and stop character, so it cannot be part of a value.
        QTest::newRow("code39 star") << Symbology::Code39 << "A*1" << false;
        QTest::newRow("code128 lower case") << Symbology::Code128 << "abc" << true;
        // The numero sign lies outside Latin-1 and is refused here, while the QR row below carries
        // Cyrillic text.
        QTest::newRow("code128 cyrillic") << Symbology::Code128 << "№12" << false;
        QTest::newRow("qr cyrillic") << Symbology::Qr << "Билет 12" << true;
        QTest::newRow("data matrix text") << Symbology::DataMatrix << "abc-99" << true;
        QTest::newRow("empty prints nothing") << Symbology::Code39 << "" << true;
    }

    void carries()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, value);
        QFETCH(bool, carried);
        QCOMPARE(BarcodeCarries(symbology, value), carried);
        // The check and the drawing agree.
        QCOMPARE(EncodeBarcode(symbology, value, 10).has_value(), carried && !value.isEmpty());
    }

    // Size 10 gives 0.33 mm modules; a QR code of six digits is version 1,
    // 21 modules and 4 of quiet zone on each side.
    void moduleFollowsTheSize_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("10") << 10;
        QTest::newRow("30") << 30;
        // 7 / 30 mm is no round figure, so a module rounded to a coarse step would fail here.
        QTest::newRow("7") << 7;
    }

    void moduleFollowsTheSize()
    {
        QFETCH(int, points);
        const auto qr = EncodeBarcode(Symbology::Qr, QStringLiteral("000100"), points);
        QVERIFY(qr);
        // A module is a thirtieth of a millimetre per point: size 30 gives 1 mm and a code 29 mm
        // wide, size 7 gives 0.233 mm and 6.77 mm.
        const double module = points / 30.0;
        QCOMPARE(qr->SizeMm().width(), 29 * module);
        QCOMPARE(qr->SizeMm().height(), 29 * module);
        // The start value is far above any real bar, so a symbol without bars fails the comparison
        // too.
        double narrowest = 1e9;
        for (const QRectF& bar : qr->Bars)
            narrowest = qMin(narrowest, qMin(bar.width(), bar.height()) * qr->UnitMm);
        QCOMPARE(narrowest, module);
        QVERIFY(qr->Captions.empty());
    }

    // Bars 15 modules high, the value under them inside the box, and room
    // left and right for the quiet zones.
    void linearCodeHasTextUnderItsBars()
    {
        const auto code = EncodeBarcode(Symbology::Code128, QStringLiteral("000100"), 10);
        QVERIFY(code);
        const double module = 10 / 30.0;
        // Uniting with a null rectangle gives the other one, so this grows from the first bar to
        // the extent of them all, in millimetres.
        QRectF bars;
        for (const QRectF& bar : code->Bars)
            bars |= QRectF(bar.topLeft() * code->UnitMm, bar.size() * code->UnitMm);
        QCOMPARE(bars.height(), 15 * module);
        // The quiet zone is at least ten modules, 3.33 mm at this size; the small tolerance lets
        // an exact ten pass despite rounding.
        QVERIFY(bars.left() >= 10 * module - 1e-9);
        QVERIFY(code->SizeMm().width() - bars.right() >= 10 * module - 1e-9);
        QCOMPARE(code->Captions.size(), std::size_t(1));
        const BarcodeSymbol::Caption& caption = code->Captions.front();
        QCOMPARE(caption.Text, QStringLiteral("000100"));
        QVERIFY(caption.Baseline * code->UnitMm > bars.bottom());
        // Baseline and Size share the symbol's units, so neither is converted here.
        QVERIFY(caption.Baseline <= code->Size.height());
        QVERIFY(qAbs(caption.CenterX * code->UnitMm - bars.center().x()) < module);
    }

    // The turned box's bounding rectangle starts where the element stands.
    void turnedBoxKeepsTheTopLeft_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("topLeftGoesTo");
        QTest::addColumn<QSizeF>("covered");
        QTest::newRow("0") << 0.0 << QPointF(0, 0) << QSizeF(30, 10);
        // Counter-clockwise: the text reads upwards, its start at the foot.
        QTest::newRow("90") << 90.0 << QPointF(0, 30) << QSizeF(10, 30);
        QTest::newRow("180") << 180.0 << QPointF(30, 10) << QSizeF(30, 10);
        // With y running down, the start of the text moves to the top right corner. The covered
        // size equals that of 90 degrees, so only the corner tells the two turns apart.
        QTest::newRow("270") << 270.0 << QPointF(10, 0) << QSizeF(10, 30);
    }

    void turnedBoxKeepsTheTopLeft()
    {
        QFETCH(double, angle);
        QFETCH(QPointF, topLeftGoesTo);
        QFETCH(QSizeF, covered);
        const QSizeF box(30, 10);
        // The transform turns the box and shifts it back, so that its bounding rectangle begins at
        // the origin again.
        const QTransform turn = TurnedBox(box, angle);
        const QRectF mapped = turn.mapRect(QRectF(QPointF(0, 0), box));
        // Fixed tolerances are used because QCOMPARE's relative comparison of doubles is no help
        // next to zero.
        QVERIFY(qAbs(mapped.left()) < 1e-9 && qAbs(mapped.top()) < 1e-9);
        QVERIFY(qAbs(mapped.width() - covered.width()) < 1e-9);
        QVERIFY(qAbs(mapped.height() - covered.height()) < 1e-9);
        const QPointF corner = turn.map(QPointF(0, 0));
        QVERIFY2(QLineF(corner, topLeftGoesTo).length() < 1e-9,
            qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        // TurnedSize gives the covered size without a transform and must agree with the mapped
        // rectangle.
        QCOMPARE(TurnedSize(box, angle), mapped.size());
    }

    void angleIsAPropertyLine()
    {
        LayoutElement element;
        QCOMPARE(ElementAngle(element), 0);
        SetElementAngle(element, 270);
        QCOMPARE(ElementAngle(element), 270);
        // The angle is kept as one entry in Extra, not in a field of its own.
        QCOMPARE(element.Extra.size(), std::size_t(1));
        QCOMPARE(element.Extra.front().path, QStringLiteral("Properties.Angle"));
        // Zero removes the entry instead of storing a 0, so an element turned and set upright
        // again equals one never turned.
        SetElementAngle(element, 0);
        QVERIFY(element.Extra.empty());
        QCOMPARE(element, LayoutElement());
    }
};

// Everything here is plain geometry, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestBarcodeSymbols)
#include "test_barcode_symbols.moc"
