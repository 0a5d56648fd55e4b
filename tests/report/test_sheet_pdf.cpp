/*
 * Writes print sheets to PDF and checks the files by reading them back. The rendering cases fill a
 * SheetRun with a layout, text elements and rows, pass it to SheetRenderer::Render and inspect the
 * result with poppler's command-line tools: page size, fonts, extracted text, word positions and
 * dark pixels. A row is one page, and its k-th value is printed by the k-th element of Texts.
 * PdfSheetWriter::Supported() tells the cases which runs the compact writer takes and which must
 * go another way. Further cases call TrueTypeSubset and PdfOutput directly, without a sheet.
 */
#include "pdf/PdfOutput.h"
#include "pdf/PdfSheetWriter.h"
#include "pdf/TrueTypeSubset.h"
#include "report/SheetRenderer.h"
#include "tests/support/PrivateCups.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QFont font(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QPageLayout sheet(
    QPageSize::PageSizeId id, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    // Zero margins make the paint area the whole sheet.
    return QPageLayout(QPageSize(id), orientation, QMarginsF(), QPageLayout::Millimeter);
}

// The sheet as an image at 72 pixels per inch: one pixel per point.
QImage renderPage(const QString& pdf, int page)
{
    const QString prefix = pdf + QStringLiteral("-page");
    // Equal -f and -l select one page, and -singlefile keeps the page number out of the name, so
    // the image is exactly prefix.png. A later page of the same PDF overwrites that file, which is
    // fine because QImage has loaded the pixels by the time this returns.
    const PrivateCups::ToolOutput run = PrivateCups::RunTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
            QStringLiteral("-l"), QString::number(page), pdf, prefix });
    if (!run.Err.isEmpty())
        qWarning() << "pdftoppm:" << run.Err;
    return QImage(prefix + QStringLiteral(".png"));
}

// Dark pixels in a box given in millimetres from the sheet's top-left.
int inkIn(const QImage& image, QRectF mm)
{
    const double perMm = 72.0 / 25.4;
    // At 72 pixels per inch a millimetre is about 2.83 pixels. A box of 10 by 4 mm at (10, 15)
    // spans 28.3 to 56.7 across and 42.5 to 53.9 down, which toAlignedRect widens to 29 by 12
    // whole pixels. Clipping to the image keeps pixel() in range; a null image leaves an empty box
    // and a count of 0.
    const QRect box
        = QRectF(mm.topLeft() * perMm, mm.size() * perMm).toAlignedRect().intersected(image.rect());
    int dark = 0;
    // QRect's bottom() and right() are the last row and column inside the box, hence <=. Pure red
    // has a qGray of 87, below the limit of 160, so red text counts as ink just as black does.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    }
    return dark;
}

// Returns an empty string on success, otherwise the reason. The file is closed on return, so the
// tools that read it next see everything that was written.
QString renderToFile(const SheetRun& run, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return SheetRenderer::Render(run, &file);
}

// A family whose faces are all TrueType and that has no bold face of its
// own, so that bold must be drawn; empty when the machine has none.
QString familyWithoutBold()
{
    for (const QString& family : QFontDatabase::families()) {
        bool bold = false;
        // One style of at least DemiBold weight rules the family out, since a bold request could
        // then be met by a real face.
        for (const QString& style : QFontDatabase::styles(family))
            bold = bold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
        // Font matching may answer with a substitute, so the face's own name is compared with the
        // family asked for; otherwise the tables of some other font would be judged. The digit
        // check matters because the caller prints digits.
        const QRawFont face = QRawFont::fromFont(QFont(family));
        if (!bold && face.familyName() == family && !face.fontTable("glyf").isEmpty()
            && face.supportsCharacter(QLatin1Char('0')))
            return family;
    }
    return {};
}

// A family drawn with outlines other than TrueType (CFF or Type 1).
QString familyWithoutTrueTypeOutlines()
{
    for (const QString& family : QFontDatabase::families()) {
        const QRawFont face = QRawFont::fromFont(QFont(family));
        // The face must have the digit zero: the caller prints "000042" and expects a refusal
        // because of the outlines, not because of a missing character.
        if (face.familyName() == family && face.fontTable("glyf").isEmpty()
            && face.supportsCharacter(QLatin1Char('0')))
            return family;
    }
    return {};
}

} // namespace

// The PDFs and page images stay in m_dir until the test object is destroyed, so names must not
// clash between cases that still need their files. The embedding test names its PDF after the data
// row; the others use fixed names.
class TestSheetPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Every list in rows needs one value per font, as the test indexes rows[page - 1][k] for each
    // font k. An empty string stands for a cell that prints nothing.
    void readsCleanlyWithEmbeddedSubsets_data()
    {
        QTest::addColumn<QPageLayout>("layout");
        QTest::addColumn<QList<QFont>>("fonts");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("title");

        const QList<QFont> arial { font(QStringLiteral("Arial"), 9.75),
            font(QStringLiteral("Arial"), 14.25) };
        QTest::newRow("two counters") << sheet(QPageSize::A4) << arial
                                      << QList<QStringList> { { "000001", "000001" },
                                             { "000002", "000002" }, { "000003", "000003" } }
                                      << QStringLiteral("Нумерация с 1 по 3");
        QFont decorated = font(QStringLiteral("Liberation Serif"), 20, true, true);
        decorated.setUnderline(true);
        decorated.setStrikeOut(true);
        // Parentheses and the backslash delimit and escape literal strings in PDF, so this title
        // comes back intact from pdfinfo only if they were escaped. In landscape the expected
        // sheet is 420 by 297 mm.
        QTest::newRow("styles, landscape A3")
            << sheet(QPageSize::A3, QPageLayout::Landscape)
            << QList<QFont> { decorated, font(QStringLiteral("DejaVu Sans Mono"), 8) }
            << QList<QStringList> { { "-17", "$1F" }, { "-16", "$20" } }
            << QStringLiteral("plain (title) \\");
        // ExactMatch keeps 150 by 200 mm from being replaced by a standard size close to it. The
        // empty title skips the title check, and the empty second cell must add no line to the
        // extracted text.
        QTest::newRow("Cyrillic, empty cell, custom sheet")
            << QPageLayout(QPageSize(QSizeF(150, 200), QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch),
                   QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter)
            << QList<QFont> { font(QStringLiteral("Liberation Sans"), 12, false, true),
                   font(QStringLiteral("Liberation Sans"), 12) }
            << QList<QStringList> { { "Счёт №5 (копия)", "" } } << QString();
    }

    // poppler reads the sheets without a complaint, finds each value where
    // the element lies, draws it, and every face is embedded as a subset
    // with a way back to the characters.
    void readsCleanlyWithEmbeddedSubsets()
    {
        QFETCH(QPageLayout, layout);
        QFETCH(QList<QFont>, fonts);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, title);

        SheetRun run;
        run.Layout = layout;
        run.Title = title;
        const QList<QColor> colours { Qt::black, Qt::red };
        // Element 0 lies at (10, 15) mm and element 1 at (30, 75). The different x positions are
        // needed later to tell apart equal values on one page, such as the two "000001".
        for (int k = 0; k < fonts.size(); ++k)
            run.Texts.push_back({ 10.0 + 20 * k, 15.0 + 60 * k, fonts[k], colours[k % 2] });
        run.Rows.assign(rows.begin(), rows.end());
        // Confirms that the compact writer takes this run, so the font checks below are made on a
        // sheet it can embed.
        QVERIFY(PdfSheetWriter(run).Supported());

        const QString pdf
            = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        QCOMPARE(renderToFile(run, pdf), QString());

        const PrivateCups::ToolOutput info
            = PrivateCups::RunTool(QStringLiteral("pdfinfo"), { pdf });
        QCOMPARE(info.Err, QString());
        QVERIFY2(info.Out.contains(QStringLiteral("Pages:           %1").arg(rows.size())),
            qPrintable(info.Out));
        if (!title.isEmpty())
            QVERIFY2(info.Out.contains(QStringLiteral("Title:           ") + title),
                qPrintable(info.Out));
        const QSizeF size = PrivateCups::PdfPageSizeMm(pdf);
        QVERIFY(qAbs(size.width() - layout.fullRect().width()) < 0.1);
        QVERIFY(qAbs(size.height() - layout.fullRect().height()) < 0.1);

        const PrivateCups::ToolOutput fontList
            = PrivateCups::RunTool(QStringLiteral("pdffonts"), { pdf });
        QCOMPARE(fontList.Err, QString());
        // pdffonts prints a line of column titles and a line of dashes before the fonts; mid(2)
        // drops both.
        const QStringList fontLines
            = fontList.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontLines.isEmpty());
        for (const QString& line : fontLines) {
            QVERIFY2(line.contains(QStringLiteral("CID TrueType")), qPrintable(line));
            QVERIFY2(line.contains(QStringLiteral(" yes yes yes ")),
                qPrintable(line)); // embedded, subset, unicode
        }

        // With -raw the text comes in the order it was drawn, which the comparison expects to be
        // the order of the elements; the final "-" sends it to standard output.
        const PrivateCups::ToolOutput text = PrivateCups::RunTool(
            QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") });
        QCOMPARE(text.Err, QString());
        // Non-empty values end with a newline and pages with a form feed. The Cyrillic row, with
        // its empty second cell, gives "Счёт №5 (копия)", a newline and a form feed.
        QString expected;
        for (const QStringList& row : rows) {
            for (const QString& value : row) {
                if (!value.isEmpty())
                    expected += value + QLatin1Char('\n');
            }
            expected += QLatin1Char('\f');
        }
        QCOMPARE(text.Out, expected);

        // Each value's first word starts at its element's top-left and is drawn.
        const QList<PrivateCups::PdfWord> words = PrivateCups::PdfWords(pdf);
        for (int page = 1; page <= rows.size(); ++page) {
            const QImage image = renderPage(pdf, page);
            QVERIFY(!image.isNull());
            for (int k = 0; k < fonts.size(); ++k) {
                const QString value = rows[page - 1][k];
                if (value.isEmpty())
                    continue;
                // The word list is split at spaces, so a value is found by its first word: "Счёт"
                // for "Счёт №5 (копия)".
                const QString first = value.section(QLatin1Char(' '), 0, 0);
                // Page, text and x pick the word; y is checked afterwards, so that a vertical
                // shift is reported with the position found instead of as a missing word.
                const auto word
                    = std::find_if(words.begin(), words.end(), [&](const PrivateCups::PdfWord& w) {
                          return w.Page == page && w.Text == first
                              && qAbs(w.XMm - run.Texts[k].XMm) < 0.3;
                      });
                QVERIFY2(word != words.end(), qPrintable(first));
                QVERIFY2(qAbs(word->YMm - run.Texts[k].YMm) < 0.3,
                    qPrintable(QString::number(word->YMm)));
                // Extracted text does not prove that glyphs are visible, so the element's corner
                // must also hold more than 5 dark pixels.
                QVERIFY(inkIn(image, QRectF(run.Texts[k].XMm, run.Texts[k].YMm, 10, 4)) > 5);
            }
        }
    }

    // Faces the compact writer cannot embed, and characters the face lacks,
    // still reach paper through Qt's writer, which substitutes fonts.
    void unembeddableTextStillPrints()
    {
        const QString cff = familyWithoutTrueTypeOutlines();
        // The snowman is a character the face lacks, and one such character must be enough for the
        // compact writer to refuse the whole run.
        QList<QPair<QFont, QString>> cases { { font(QStringLiteral("Liberation Sans"), 12),
            QStringLiteral("5 ☃") } };
        if (!cff.isEmpty())
            cases.append({ font(cff, 12), QStringLiteral("000042") });
        for (const auto& [face, value] : cases) {
            SheetRun run;
            run.Layout = sheet(QPageSize::A4);
            run.Texts.push_back({ 20, 20, face, Qt::black });
            run.Rows = { { value } };
            QVERIFY(!PdfSheetWriter(run).Supported());
            const QString pdf = m_dir.filePath(QStringLiteral("fallback.pdf"));
            QCOMPARE(renderToFile(run, pdf), QString());
            QCOMPARE(PrivateCups::PdfPageCount(pdf), 1);
            // Looks for the first character alone, "5" or "0", because the snowman may be drawn by
            // a substitute font or not at all.
            QVERIFY2(PrivateCups::PdfText(pdf).contains(value.left(1)), qPrintable(face.family()));
        }
        // Skips at the end rather than at the start, so the missing-character case has been
        // checked even on a machine without such a family.
        if (cff.isEmpty())
            QSKIP("no installed family without TrueType outlines");
    }

    // A face without a bold of its own still prints bold when asked to.
    // A face without a bold of its own still prints bold when asked to, in
    // the text's colour, and the text after it is not bold.
    void boldWithoutBoldFace()
    {
        const QString family = familyWithoutBold();
        if (family.isEmpty())
            QSKIP("every installed TrueType family has a bold face");
        SheetRun run;
        run.Layout = sheet(QPageSize::A4);
        // The same digits are printed regular, bold and regular again, 40 mm apart. The third
        // element shows whether the bold drawing state leaks into the text that follows.
        run.Texts.push_back({ 20, 20, font(family, 24), Qt::red });
        run.Texts.push_back({ 20, 60, font(family, 24, true), Qt::red });
        run.Texts.push_back({ 20, 100, font(family, 24), Qt::red });
        run.Rows = { { "888888", "888888", "888888" } };
        const QString pdf = m_dir.filePath(QStringLiteral("bold.pdf"));
        QCOMPARE(renderToFile(run, pdf), QString());
        QCOMPARE(PrivateCups::RunTool(QStringLiteral("pdfinfo"), { pdf }).Err, QString());
        const QImage image = renderPage(pdf, 1);
        // The boxes start 2 mm above and left of their elements and are 15 mm high, enough for 24
        // pt text (about 8.5 mm) with thickened strokes. They cover 18 to 33, 58 to 73 and 98 to
        // 113 mm, so no element's ink is counted twice.
        const int before = inkIn(image, QRectF(18, 18, 80, 15));
        const int bold = inkIn(image, QRectF(18, 58, 80, 15));
        const int after = inkIn(image, QRectF(18, 98, 80, 15));
        const QString counts
            = QStringLiteral("%1: %2, %3, %4").arg(family).arg(before).arg(bold).arg(after);
        // With 200 dark pixels in the first text, the bold one needs more than 230 and the third
        // must have 181 to 219. A blank page fails here, as 0 is not greater than 0.
        QVERIFY2(bold > before * 1.15, qPrintable(counts));
        QVERIFY2(qAbs(after - before) < before / 10, qPrintable(counts));

        const double perMm = 72.0 / 25.4;
        const QRect boldBox
            = QRectF(QPointF(18, 58) * perMm, QSizeF(80, 15) * perMm).toAlignedRect();
        // Counts pixels that are dark without being red, which is what bold strokes in another
        // colour would leave. Red blended with white at the edges keeps its full red component and
        // is not counted. This box is not clipped to the image; it ends at 98 by 73 mm, well
        // inside A4.
        int notRed = 0;
        for (int y = boldBox.top(); y <= boldBox.bottom(); ++y) {
            for (int x = boldBox.left(); x <= boldBox.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                notRed += c.red() < 128 && qGray(c.rgb()) < 160 ? 1 : 0;
            }
        }
        QCOMPARE(notRed, 0);
    }

    // The subset draws the kept glyphs exactly as the full face does, accented
    // letters built from other glyphs included, and nothing else.
    void subsetKeepsDrawnGlyphsOnly()
    {
        QRawFont full = QRawFont::fromFont(QFont(QStringLiteral("Liberation Sans")));
        QVERIFY(!full.fontTable("glyf").isEmpty());
        // Must equal the size given to the subset font below, or the outlines would differ in
        // scale and never compare equal.
        full.setPixelSize(100);
        const QString kept = QStringLiteral("05éÅЙё№");
        const QList<quint32> keptGlyphs = full.glyphIndexesForString(kept);
        const quint32 dropped = full.glyphIndexesForString(QStringLiteral("B")).first();
        const QByteArray data
            = TrueTypeSubset::Make([&](const char tag[4]) { return full.fontTable(tag); },
                { keptGlyphs.begin(), keptGlyphs.end() });
        QVERIFY(!data.isEmpty());
        // The whole subset, all its tables together, must be smaller than a quarter of the full
        // outline table alone.
        QVERIFY(data.size() < full.fontTable("glyf").size() / 4);

        const QRawFont subset(data, 100);
        QVERIFY(subset.isValid());
        // Both fonts are asked for the same glyph index, so the subset has to keep the original
        // numbering. The check for a non-empty path stops two empty outlines from passing as
        // equal.
        for (quint32 glyph : keptGlyphs) {
            const QPainterPath expected = full.pathForGlyph(glyph);
            QVERIFY(!expected.isEmpty());
            QCOMPARE(subset.pathForGlyph(glyph), expected);
        }
        QVERIFY(subset.pathForGlyph(dropped).isEmpty());
    }

    // The first four characters name the table to damage. The ending "-short" cuts it to a third;
    // without it the table is missing altogether.
    void subsetOfBrokenTables_data()
    {
        QTest::addColumn<QByteArray>("broken");
        QTest::newRow("no outlines") << QByteArray("glyf");
        QTest::newRow("no index") << QByteArray("loca");
        QTest::newRow("short index") << QByteArray("loca-short");
        QTest::newRow("short header") << QByteArray("head-short");
    }

    // Damaged or missing tables give no font rather than a wrong one.
    void subsetOfBrokenTables()
    {
        QFETCH(QByteArray, broken);
        const QRawFont full = QRawFont::fromFont(QFont(QStringLiteral("Liberation Sans")));
        const QByteArray tag = broken.left(4);
        const bool truncate = broken.endsWith("-short");
        // Hands over the real tables except the damaged one, so an empty result can be put down to
        // that table. A 54-byte "head", for example, is cut to 18 bytes.
        const QByteArray data = TrueTypeSubset::Make(
            [&](const char name[4]) {
                const QByteArray table = full.fontTable(name);
                if (QByteArray(name, 4) != tag)
                    return table;
                return truncate ? table.left(table.size() / 3) : QByteArray();
            },
            { 1, 2, 3 });
        QVERIFY(data.isEmpty());
    }

    void numbersAndTextStrings_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("zero") << 0.0 << QByteArray("0");
        // Has to be written in full: PDF numbers have no exponent form, and a general format with
        // six digits would give 1e+06.
        QTest::newRow("whole") << 1000000.0 << QByteArray("1000000");
        QTest::newRow("fraction") << 1.5 << QByteArray("1.5");
        QTest::newRow("negative") << -1.25 << QByteArray("-1.25");
        QTest::newRow("rounded to thousandths") << 595.275591 << QByteArray("595.276");
        QTest::newRow("rounds up to whole") << 2.9999 << QByteArray("3");
        // Rounds to zero at three decimals, and the minus sign must go too, leaving "0" and not
        // "-0".
        QTest::newRow("tiny negative") << -0.0004 << QByteArray("0");
        QTest::newRow("small") << 0.05 << QByteArray("0.05");
    }

    void numbersAndTextStrings()
    {
        QFETCH(double, number);
        QFETCH(QByteArray, written);
        QByteArray out;
        PdfOutput::AppendNumber(out, number);
        QCOMPARE(out, written);
    }

    // Text within ASCII becomes a literal string in parentheses with its special characters
    // escaped. Other text becomes hexadecimal UTF-16, high byte first, after the mark FEFF: "Но 1"
    // gives 041D, 043E, 0020 and 0031.
    void textStrings()
    {
        QByteArray plain;
        PdfOutput::AppendTextString(plain, QStringLiteral("a (b) \\"));
        QCOMPARE(plain, QByteArray("(a \\(b\\) \\\\)"));
        QByteArray russian;
        PdfOutput::AppendTextString(russian, QStringLiteral("Но 1"));
        QCOMPARE(russian, QByteArray("<FEFF041D043E00200031>"));
    }

    // A device that stops taking bytes fails the document instead of
    // leaving a cut-off file that looks finished.
    void fullDiskIsReported()
    {
        SheetRun run;
        run.Layout = sheet(QPageSize::A4);
        run.Texts.push_back({ 20, 20, font(QStringLiteral("Arial"), 10), Qt::black });
        for (int i = 0; i < 3; ++i)
            run.Rows.push_back({ QString::number(i) });
        // /dev/full opens normally and fails writes as a full disk would, so the error has to come
        // from rendering and not from opening the file.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("no /dev/full");
        QVERIFY(!SheetRenderer::Render(run, &full).isEmpty());
    }
};

// QTEST_MAIN creates the application object before it runs the slots, which the font classes need.
// The .moc include below it supplies the meta-object code for a Q_OBJECT class declared in a
// source file.
QTEST_MAIN(TestSheetPdf)
#include "test_sheet_pdf.moc"
