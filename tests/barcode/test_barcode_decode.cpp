/*
 * Prints runs of a small sheet with three barcodes and checks that an outside reader finds the
 * values in the data table. PreparePrintData fills that table and the report; ExportPdf makes a
 * PDF of the report, pdftoppm makes images of it, and cropSymbols cuts one picture per symbol for
 * decode. One order holds throughout: element k of the layout, column k of the table and crop k of
 * a sheet are the same symbol. The preview test decodes a page painted by PreviewRun and compares
 * it with the PDF page pixel by pixel.
 */
#include "barcode/BarcodeSymbol.h"
#include "model/ElementTurn.h"
#include "model/PageLayout.h"
#include "model/ScreenMetrics.h"
#include "printing/PrintComposition.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/PdfExport.h"
#include "report/PreviewRun.h"
#include "tests/support/PrivateCups.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kSheets = 25;
constexpr int kDpi = 300;

// A small custom sheet keeps the images, and with them the decoding, quick.
PageLayout ticketLayout(int angle)
{
    PageLayout layout;
    layout.Page.SetPaperSize(TQRPaperSize::Custom);
    layout.Page.SetWidth(150);
    layout.Page.SetLength(100);
    // Elements stand in whole screen pixels, the page in millimetres: at 96 pixels per inch 80 mm
    // is 302.4 and is stored as 302.
    const double pixelsPerMm = ScreenPixelsPerInch() / 25.4;
    struct Placed
    {
        Symbology symbology;
        const char* caption;
        int xMm;
        int yMm;
    };
    // The values start far enough apart that 25 steps of one never reach another's range, so a
    // swapped column shows as a wrong value.
    const Placed placed[] { { Symbology::Code128, "000100", 5, 5 },
        { Symbology::Qr, "700000", 80, 5 }, { Symbology::DataMatrix, "123400", 80, 50 } };
    int tag = 1;
    for (const Placed& p : placed) {
        LayoutElement element;
        element.Tag = tag++;
        element.Left = qRound(p.xMm * pixelsPerMm);
        element.Top = qRound(p.yMm * pixelsPerMm);
        element.Caption = QString::fromLatin1(p.caption);
        element.ParentFont = false;
        // The font name marks the element as a barcode; cropSymbols reads the symbology back from
        // it.
        element.Font.Name = SymbologyFontName(p.symbology);
        element.Font.SetSize(12);
        element.Font.Color = clBlack;
        SetElementAngle(element, angle);
        layout.Elements.push_back(element);
    }
    return layout;
}

// What ZXingReader, a reader of its own, finds on each image: "format value"
// sorted, one list per image.
QList<QStringList> decode(const QStringList& images)
{
    QProcess reader;
    reader.start(QStringLiteral("ZXingReader"),
        QStringList { QStringLiteral("-1"), QStringLiteral("-noscale"), QStringLiteral("-format"),
            QStringLiteral("Code128,QRCode,DataMatrix") }
            + images);
    // One process reads the whole batch, so the two minutes cover all the images. A timeout or a
    // reader that cannot start gives an empty list, which callers catch by checking its size.
    if (!reader.waitForFinished(120000))
        return {};
    QHash<QString, QStringList> found;
    const QString out = QString::fromUtf8(reader.readAllStandardOutput());
    // One line a symbol: the file, then the format and the text in quotes.
    static const QRegularExpression line(QStringLiteral(R"(^(\S+)\s+(\S+)\s+\"(.*)\"\s*$)"));
    for (const QString& text : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            found[match.captured(1)].append(
                match.captured(2) + QLatin1Char(' ') + match.captured(3));
    }
    QList<QStringList> perImage;
    // Results go back into the order of the request, and an image without a symbol gets an empty
    // list, so entry k still belongs to image k.
    for (const QString& image : images) {
        QStringList symbols = found.value(image);
        symbols.sort();
        perImage.append(symbols);
    }
    return perImage;
}

QStringList rowValues(const TClientDataSet& table, int row)
{
    return { table.Cell(row, 0), table.Cell(row, 1), table.Cell(row, 2) };
}

// The prefixes are the reader's format names, and the order is that of the crops, so the lists
// compare without sorting.
QStringList expected(const TClientDataSet& table, int row)
{
    return { QStringLiteral("Code128 ") + table.Cell(row, 0),
        QStringLiteral("QRCode ") + table.Cell(row, 1),
        QStringLiteral("DataMatrix ") + table.Cell(row, 2) };
}

// The reader looks for a Data Matrix symbol from the middle of the image:
// each symbol goes to it alone, in a square centred on the element's box
// (its size is geometry only, taken from the layout's values).
QStringList cropSymbols(const QString& page, const PageLayout& layout, const QStringList& values)
{
    const QImage image(page);
    // The scale comes from the image itself, so PDF pages and the painted preview are cut alike:
    // about 1772 pixels over 150 mm give 11.8 per mm.
    const double perMm = image.width() / layout.Page.Width();
    const double mmPerPixel = 25.4 / ScreenPixelsPerInch();
    QStringList crops;
    for (std::size_t k = 0; k < layout.Elements.size(); ++k) {
        const LayoutElement& element = layout.Elements[k];
        const auto symbol = EncodeBarcode(SymbologyOfFont(element.Font.Name),
            values.value(static_cast<qsizetype>(k)), element.Font.Size());
        // A value that cannot be encoded leaves no crop and moves the later ones up, so callers
        // check the count before they index.
        if (!symbol)
            continue;
        // Left and Top are the corner of the turned box, so the size is turned first: a 30 by 10
        // mm symbol at 90 degrees has its centre 5 mm right of that corner and 15 mm below it.
        const QSizeF box = TurnedSize(symbol->SizeMm(), ElementAngle(element));
        const QPointF centre(element.Left * mmPerPixel + box.width() / 2,
            element.Top * mmPerPixel + box.height() / 2);
        // Six more millimetres leave at least three on each side. The square may run past the page
        // edge, as with a wide, low code near the top; QImage::copy fills the part outside with
        // zero pixels.
        const double side = qMax(box.width(), box.height()) + 6;
        const QRectF mm(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
        const QRect pixels = QRectF(mm.topLeft() * perMm, mm.size() * perMm).toRect();
        const QString crop = page.chopped(4) + QStringLiteral("-part%1.png").arg(k);
        if (image.copy(pixels).save(crop))
            crops.append(crop);
    }
    return crops;
}

QStringList renderPages(const QString& pdf, const QString& prefix)
{
    PrivateCups::RunTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
            QStringLiteral("-png"), pdf, prefix });
    QStringList images;
    const QFileInfo info(prefix);
    // pdftoppm pads page numbers to one width, so sheet-02 sorts before sheet-10 and name order is
    // page order. The pattern also matches crops such as sheet-01-part0.png, so pages must be
    // listed before cropSymbols writes into the same directory.
    for (const QString& name :
        QDir(info.path())
            .entryList({ info.fileName() + QStringLiteral("-*.png") }, QDir::Files, QDir::Name))
        images.append(info.path() + QLatin1Char('/') + name);
    return images;
}

} // namespace

// Symbols in the exported PDF, the preview and the editor are read back by
// an independent reader (zxing-cpp), never by the encoder that made them.
class TestBarcodeDecode : public QObject
{
    Q_OBJECT

private slots:
    // QSKIP at this point skips all the test functions, not just this one.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ZXingReader")).isEmpty())
            QSKIP("ZXingReader (zxing-cpp-tools) is not installed");
    }

    // Every sheet of a run of 25 carries its own values, upright or turned.
    void everySheetDecodesToItsValues_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("upright") << 0;
        QTest::newRow("90") << 90;
        QTest::newRow("270") << 270;
    }

    void everySheetDecodesToItsValues()
    {
        QFETCH(int, angle);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const PageLayout layout = ticketLayout(angle);
        TClientDataSet table;
        PrintReport report;
        PreparePrintData(layout.Page, -1, layout.Elements, kSheets, 1, false, report, table);
        const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
        ExportPdf(report, pdf);
        // Bars as path rectangles, no images; and small.
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // An image's dictionary stays plain text in a PDF even when its data is compressed, so
        // searching the raw bytes finds it.
        QVERIFY(!content.contains("/Image"));
        // The limit is 25 * 2048 + 40000 = 91200 bytes for the whole run.
        QVERIFY2(content.size() < kSheets * 2048 + 40000, QByteArray::number(content.size()));

        const QStringList images = renderPages(pdf, dir.filePath(QStringLiteral("sheet")));
        QCOMPARE(images.size(), kSheets);
        QStringList crops;
        for (int row = 0; row < kSheets; ++row)
            crops += cropSymbols(images[row], layout, rowValues(table, row));
        QCOMPARE(crops.size(), 3 * kSheets);
        const QList<QStringList> found = decode(crops);
        QCOMPARE(found.size(), 3 * kSheets);
        for (int row = 0; row < kSheets; ++row) {
            const QStringList onSheet = found[3 * row] + found[3 * row + 1] + found[3 * row + 2];
            QVERIFY2(onSheet == expected(table, row),
                qPrintable(QStringLiteral("sheet %1: %2").arg(row + 1).arg(onSheet.join(", "))));
        }
        // The expected values above come from the table itself, so one is pinned here: 000100
        // after 24 steps, leading zeros kept.
        QCOMPARE(table.Cell(kSheets - 1, 0), QStringLiteral("000124"));
    }

    // The preview paints the very shapes the PDF has.
    void previewSheetEqualsThePdfPage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const PageLayout layout = ticketLayout(90);
        // Sheets count from 1 for pdftoppm and Paint, table rows from 0, hence sheet - 1 below.
        constexpr int sheet = 7;
        TClientDataSet table;
        PrintReport report;
        PreparePrintData(layout.Page, -1, layout.Elements, 10, 1, false, report, table);
        const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
        ExportPdf(report, pdf);
        PrivateCups::RunTool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                QStringLiteral("-f"), QString::number(sheet), QStringLiteral("-l"),
                QString::number(sheet), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                dir.filePath(QStringLiteral("printed")) });
        const QImage printed = QImage(dir.filePath(QStringLiteral("printed.png")))
                                   .convertToFormat(QImage::Format_Grayscale8);
        QVERIFY(!printed.isNull());

        PreviewRun run(layout, -1, 10, 1, false, false, 10);
        QImage drawn(printed.size(), QImage::Format_Grayscale8);
        drawn.fill(Qt::white);
        {
            // One painter unit becomes a millimetre, 300 / 25.4 = 11.8 pixels. The block ends the
            // painter before the image is saved and read.
            QPainter painter(&drawn);
            painter.scale(kDpi / 25.4, kDpi / 25.4);
            run.Paint(painter, sheet);
        }
        const QString drawnPath = dir.filePath(QStringLiteral("drawn.png"));
        QVERIFY(drawn.save(drawnPath));
        // Edges may fall a pixel apart; the shapes may not.
        int dark = 0;
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const uchar* a = printed.constScanLine(y);
            const uchar* b = drawn.constScanLine(y);
            for (int x = 0; x < drawn.width(); ++x) {
                dark += a[x] < 128;
                differ += (a[x] < 128) != (b[x] < 128);
            }
        }
        // This keeps a nearly blank page from passing and puts the bound below at 200 pixels or
        // more; fewer than one in fifty dark pixels may differ.
        QVERIFY(dark > 10000);
        QVERIFY2(differ < dark / 50, qPrintable(QStringLiteral("%1 of %2").arg(differ).arg(dark)));
        const QList<QStringList> found
            = decode(cropSymbols(drawnPath, layout, rowValues(table, sheet - 1)));
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[0] + found[1] + found[2], expected(table, sheet - 1));
    }
};

// Painting text with QPainter needs a GUI application object, which this macro creates.
QTEST_MAIN(TestBarcodeDecode)
#include "test_barcode_decode.moc"
