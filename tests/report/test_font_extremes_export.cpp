/*
 * Takes layout texts with extreme font heights through the whole way to a PDF and looks for the
 * resulting font size in the file. ReadLayout() parses the text, PreparePrintData() fills a report
 * and its table from the layout, and ExportPdf() draws them. The size is then searched for in the
 * raw bytes.
 */
#include "model/PageLayout.h"
#include "layout_files/LayoutReader.h"
#include "printing/PrintComposition.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/PdfExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a report with one label around the given lines. The text is written with plain line
// feeds, and the final replace turns each into CR LF.
QByteArray layoutWith(const QByteArray& pageLines, const QByteArray& fontLines)
{
    return QByteArray("object Zalt_QuickRep: TQuickRep\n" + pageLines
        + "  object TcxLabel\n    Tag = 1\n    Left = 31\n    Top = 22\n    Caption = '000001'\n"
        + fontLines + "  end\nend\n")
        .replace("\n", "\r\n");
}

} // namespace

// A layout whose font height lies at an end of the 32-bit range exports, the
// text set in the size that height gives.
class TestFontExtremesExport : public QObject
{
    Q_OBJECT

private slots:
    void exportsAtTheSizeTheHeightGives_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("sizeOperator");
        // The expected size is three quarters of the height's magnitude: 2147483648 * 3 / 4 =
        // 1610612736.
        QTest::newRow("element smallest height")
            << layoutWith("", "    ParentFont = False\n    Style.Font.Height = -2147483648\n")
            << QByteArray(" 1610612736 Tf ");
        QTest::newRow("element size to the smallest height")
            << layoutWith("", "    ParentFont = False\n    Style.Font.Size = 1610612736\n")
            << QByteArray(" 1610612736 Tf ");
        // The label has no font lines of its own here, so the size has to come from the page's
        // font.
        QTest::newRow("page smallest height")
            << layoutWith("  Font.Height = -2147483648\n", "")
            << QByteArray(" 1610612736 Tf ");
    }

    void exportsAtTheSizeTheHeightGives()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, sizeOperator);
        const PageLayout layout = ReadLayout(text);
        PrintReport report;
        TClientDataSet table;
        PreparePrintData(layout.Page, -1, layout.Elements, 2, 1, false, report, table);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        ExportPdf(report, path);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QByteArrayList sizes; // the size operators the file has, for the failure
        for (const QByteArray& line : bytes.split('\n')) {
            if (line.startsWith("BT/"))
                sizes << line.left(line.indexOf("Tf") + 2);
        }
        // This works only while page content is stored uncompressed. The space before the number
        // keeps a longer number with the same ending from matching.
        QVERIFY2(bytes.contains(sizeOperator), sizes.join(", ").constData());
    }
};

QTEST_MAIN(TestFontExtremesExport)
#include "test_font_extremes_export.moc"
