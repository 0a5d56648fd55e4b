/*
 * Writes a one-page run of eight texts in mixed fonts to memory as PDF, then reads the bytes back
 * to see which embedded face each text uses. The face numbers and sizes come from the text
 * operators, the number of embedded fonts from a count of font file entries.
 */
#include "pdf/PdfSheetWriter.h"
#include "pdf/SheetRun.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>

namespace {

QFont font(const char* family, double points, bool bold = false, bool italic = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

// Texts share an embedded face when they ask for the same family and style,
// whatever their sizes and wherever they stand among the others.
class TestSheetPdfFaces : public QObject
{
    Q_OBJECT

private slots:
    void oneFacePerFamilyAndStyle()
    {
        // Regular Sans, regular Serif, bold Sans and italic Sans first appear in that order and
        // become faces 1 to 4; the other texts reuse one of them at another size.
        const QList<QFont> fonts { font("Liberation Sans", 12), font("Liberation Serif", 10),
            font("Liberation Sans", 20), font("Liberation Sans", 9, true),
            font("Liberation Sans", 14, false, true), font("Liberation Serif", 30),
            font("Liberation Sans", 16, true), font("Liberation Sans", 8) };
        // The face each text is set in, numbered in order of first use.
        const QList<int> faces { 1, 2, 1, 3, 4, 2, 3, 1 };

        SheetRun run;
        run.Layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
            QPageLayout::Millimeter);
        QStringList row;
        for (int k = 0; k < fonts.size(); ++k) {
            run.Texts.push_back({ 10.0, 10.0 + 30 * k, fonts[k], Qt::black });
            row << QString::number(k + 1);
        }
        run.Rows.push_back(row);
        PdfSheetWriter writer(run);
        QVERIFY(writer.Supported());
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        // An empty string means success.
        QCOMPARE(writer.Write(&pdf, nullptr, {}), QString());

        const QByteArray bytes = pdf.data();
        QList<int> used;
        QList<double> sizes;
        // Searching the raw bytes works as long as the page content is written uncompressed.
        static const QRegularExpression setFont(QStringLiteral("BT/F(\\d+) ([0-9.]+) Tf"));
        for (auto m = setFont.globalMatch(QString::fromLatin1(bytes)); m.hasNext();) {
            const auto match = m.next();
            used << match.captured(1).toInt();
            sizes << match.captured(2).toDouble();
        }
        // Comparing the lists first also guarantees that sizes has an entry for each index below.
        QCOMPARE(used, faces);
        for (int k = 0; k < fonts.size(); ++k)
            QCOMPARE(sizes[k], fonts[k].pointSizeF());
        // FontFile2 is the PDF key for an embedded TrueType program, one per face.
        QCOMPARE(bytes.count("/FontFile2"), 4);
    }
};

// Fonts need a QGuiApplication, so the GUI-less main will not do here.
QTEST_MAIN(TestSheetPdfFaces)
#include "test_sheet_pdf_faces.moc"
