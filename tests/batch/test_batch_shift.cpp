// A printer's shift of the numbers through the real executable: kept in the
// user's CUPS options as lpoptions keeps it, used by print and export
// --printer, overridden by --shift, a malformed option ignored with one
// warning, and a shift that moves an element off the sheet refused before
// any job.

#include "barcode/Symbology.h"
#include "layout_files/LayoutWriter.h"
#include "model/PageLayout.h"
#include "tests/support/BatchProcess.h"
#include "tests/support/CupsOptions.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using Outcome = BatchProcess::Outcome;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestBatchShift : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;
    QTemporaryDir m_home;
    QString m_layout;
    QString m_edgeLayout;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Prints the layout's two sheets and returns where the texts of the job
    // handed to the queue start.
    QList<QPointF> printed(const QString& printer, const QStringList& more = {},
        QByteArray* err = nullptr, const QString& layout = {})
    {
        const int before = int(m_cups->Jobs().size());
        const Outcome r
            = BatchProcess::Run(QStringList { "print", layout.isEmpty() ? m_layout : layout,
                                    "--pages", "2", "--printer", printer, "--wait", "0" }
                + more);
        if (err)
            *err = r.err;
        if (r.code != 0 || !m_cups->WaitForJobs(before + 1))
            return {};
        return PrivateCups::PdfTextOrigins(m_cups->Jobs().last().DocumentPath);
    }

    void setShift(const QString& printer, const QString& shift)
    {
        const Outcome r = BatchProcess::Run({ "shift", printer, shift });
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY(r.out.isEmpty());
    }

    QString shownShift(const QString& printer, QByteArray* err = nullptr)
    {
        const Outcome r = BatchProcess::Run({ "shift", printer });
        if (err)
            *err = r.err;
        return r.code == 0 ? QString::fromUtf8(r.out) : QStringLiteral("exit %1").arg(r.code);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_home.isValid());
        // libcups keeps a user's options under HOME: the test's own, as the
        // server root the private scheduler sets is.
        qputenv("HOME", m_home.path().toLocal8Bit());
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
        for (const QString& file : CupsOptions::Files())
            QVERIFY2(file.startsWith(QDir::tempPath()), qPrintable(file)); // never /etc/cups
        m_layout = TestFiles::Fixture(QStringLiteral("two_elements.zif"));
        // The second element («5», some 4.7 mm wide) 201 mm from the left
        // edge of the 210 mm sheet, the first 16 mm from the top.
        QByteArray bytes = TestFiles::FixtureBytes(QStringLiteral("two_elements.zif"));
        bytes.replace("Left = 500", "Left = 760");
        bytes.replace("Top = 80", "Top = 60");
        m_edgeLayout = path(QStringLiteral("edge.zif"));
        writeFile(m_edgeLayout, bytes);
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        for (const QString& file : CupsOptions::Files())
            QFile::remove(file);
    }

    // 1.5 mm right and 0.5 mm up on one queue: its jobs carry every text
    // moved so, the other queues' do not; the option is in the user's
    // options file where lpoptions shows it, and every later process reads it.
    void shiftMovesEveryTextOnThatPrinterOnly()
    {
        const QList<QPointF> plain = printed(QStringLiteral("Zifferon_A"));
        QCOMPARE(plain.size(), 4); // two sheets of two texts

        setShift(QStringLiteral("Zifferon_A"), QStringLiteral("1.5,-0.5"));
        QVERIFY(CupsOptions::Kept().contains("zifferon-shift=1.5,-0.5"));
        const PrivateCups::ToolOutput shown = PrivateCups::RunTool(
            QStringLiteral("lpoptions"), { QStringLiteral("-p"), QStringLiteral("Zifferon_A") });
        QVERIFY2(
            shown.Out.contains(QStringLiteral("zifferon-shift=1.5,-0.5")), qPrintable(shown.Out));
        QCOMPARE(shownShift(QStringLiteral("Zifferon_A")), QStringLiteral("1.5,-0.5\n"));

        const QString report = path(QStringLiteral("jobs.csv"));
        QByteArray err;
        QVERIFY(CupsOptions::MovedBy(
            printed(QStringLiteral("Zifferon_A"), { "--report", report }, &err), plain, 1.5, -0.5));
        QVERIFY2(err.startsWith("Отправлено на печать"), err.constData()); // no warning
        QVERIFY(CupsOptions::MovedBy(printed(QStringLiteral("Zifferon_C")), plain, 0, 0));
        QCOMPARE(shownShift(QStringLiteral("Zifferon_C")), QStringLiteral("0.0,0.0\n"));
        // The report names the shift its job was printed with.
        QVERIFY2(QString::fromUtf8(TestFiles::ReadAll(report))
                     .contains(QStringLiteral("Zifferon_A (сдвиг вправо 1.5 мм, вверх 0.5 мм)")),
            TestFiles::ReadAll(report).constData());

        // 0,0 takes the option away again, as lpoptions -r does.
        setShift(QStringLiteral("Zifferon_A"), QStringLiteral("0,0"));
        QVERIFY(!CupsOptions::Kept().contains("zifferon-shift"));
        QVERIFY(CupsOptions::MovedBy(printed(QStringLiteral("Zifferon_A")), plain, 0, 0));
    }

    void lpoptionsRemovesIt()
    {
        setShift(QStringLiteral("Zifferon_B"), QStringLiteral("-2,3"));
        QCOMPARE(shownShift(QStringLiteral("Zifferon_B")), QStringLiteral("-2.0,3.0\n"));
        PrivateCups::RunTool(QStringLiteral("lpoptions"),
            { QStringLiteral("-p"), QStringLiteral("Zifferon_B"), QStringLiteral("-r"),
                QStringLiteral("zifferon-shift") });
        QCOMPARE(shownShift(QStringLiteral("Zifferon_B")), QStringLiteral("0.0,0.0\n"));
    }

    void shiftOptionOverrides_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("down");
        QTest::newRow("0,0 ignores the printer's") << "3,4"
                                                   << "0,0" << 0.0 << 0.0;
        QTest::newRow("another instead") << "3,4"
                                         << "-2.5,1" << -2.5 << 1.0;
        QTest::newRow("none kept") << "0,0"
                                   << "0.1,-0.1" << 0.1 << -0.1;
    }

    void shiftOptionOverrides()
    {
        QFETCH(QString, kept);
        QFETCH(QString, given);
        QFETCH(double, right);
        QFETCH(double, down);
        const QList<QPointF> plain = printed(QStringLiteral("Zifferon_A"));
        setShift(QStringLiteral("Zifferon_A"), kept);
        QVERIFY(CupsOptions::MovedBy(
            printed(QStringLiteral("Zifferon_A"), { "--shift", given }), plain, right, down));
        // For that run only.
        QCOMPARE(shownShift(QStringLiteral("Zifferon_A")), PrinterShiftText(kept));
    }

    // Written by hand: never a crash, never half a value; one warning line,
    // and the sheets as if there were no shift.
    void malformedOptionIgnored_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("word") << QByteArray("abc");
        QTest::newRow("one number") << QByteArray("1.5");
        QTest::newRow("three numbers") << QByteArray("1.5,2,3");
        QTest::newRow("beyond the limit") << QByteArray("20.5,0");
        QTest::newRow("trailing text") << QByteArray("1.5,-0.5mm");
        QTest::newRow("empty") << QByteArray("\"\"");
        QTest::newRow("escape") << QByteArray("\"1,\x1b[31m\"");
    }

    void malformedOptionIgnored()
    {
        QFETCH(QByteArray, value);
        const QList<QPointF> plain = printed(QStringLiteral("Zifferon_A"));
        QDir().mkpath(QFileInfo(CupsOptions::EditedFile()).path());
        writeFile(CupsOptions::EditedFile(), "Dest Zifferon_A zifferon-shift=" + value + "\n");

        // The warning comes first, before the progress lines.
        QByteArray err;
        QVERIFY(CupsOptions::MovedBy(printed(QStringLiteral("Zifferon_A"), {}, &err), plain, 0, 0));
        QCOMPARE(err.count("zifferon-shift"), 1);
        QVERIFY2(err.startsWith(
                     "zifferon-batch: Printer Zifferon_A: the option zifferon-shift is ignored: "),
            err.constData());
        QVERIFY(err.mid(err.indexOf('\n') + 1).startsWith("Отправлено на печать"));
        QVERIFY(!err.contains('\x1b'));

        QCOMPARE(shownShift(QStringLiteral("Zifferon_A"), &err), QStringLiteral("0.0,0.0\n"));
        QCOMPARE(err.count('\n'), 1);
        QVERIFY(err.contains("zifferon-shift is ignored"));
    }

    // Nothing is sent when the shift moves an element off the paper, and the
    // message names it; a shift that keeps it on prints.
    void offSheetRefused_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("element"); // empty: printed
        QTest::newRow("right, still on") << "3,0"
                                         << "";
        QTest::newRow("right, off") << "6,0"
                                    << "«5»";
        QTest::newRow("up, still on") << "0,-14"
                                      << "";
        QTest::newRow("up, off") << "0,-18"
                                 << "«000100»";
    }

    void offSheetRefused()
    {
        QFETCH(QString, shift);
        QFETCH(QString, element);
        const QString& layout = m_edgeLayout;
        for (const QStringList& how : { QStringList { "--shift", shift }, QStringList {} }) {
            setShift(QStringLiteral("Zifferon_C"), how.isEmpty() ? shift : QStringLiteral("0,0"));
            const int before = int(m_cups->Jobs().size());
            const Outcome r = BatchProcess::Run(QStringList { "print", layout, "--pages", "2",
                                                    "--printer", "Zifferon_C", "--wait", "0" }
                + how);
            if (element.isEmpty()) {
                QVERIFY2(r.code == 0, r.err.constData());
                QVERIFY(m_cups->WaitForJobs(before + 1));
                continue;
            }
            QCOMPARE(r.code, 1);
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(QString::fromUtf8(r.err).contains(element), r.err.constData());
            QVERIFY2(r.err.contains("off the sheet"), r.err.constData());
            QTest::qWait(200);
            QCOMPARE(int(m_cups->Jobs().size()), before);
        }
    }

    // A symbol's box, quiet zones included, is what must stay on the paper:
    // the QR code of «5» where the edge layout has its text reaches further
    // than the text's width, so the shift that leaves the text on refuses it.
    void symbolBoxCountsOffSheet()
    {
        PageLayout layout;
        LayoutElement symbol;
        symbol.Tag = 1;
        symbol.Left = 700; // 185 mm from the left edge of the 210 mm sheet
        symbol.Top = 60;
        symbol.Caption = QStringLiteral("5");
        symbol.ParentFont = false;
        symbol.Font.Height = -32; // 24 pt: a 0.8 mm module, 29 modules wide
        symbol.Font.Name = SymbologyFontName(Symbology::Qr);
        layout.Elements.push_back(symbol);
        const QString file = path(QStringLiteral("edge_symbol.zif"));
        writeFile(file, WriteLayout(layout));
        LayoutElement text = symbol;
        text.Font.Name = QStringLiteral("Arial");
        layout.Elements = { text };
        const QString textFile = path(QStringLiteral("edge_text.zif"));
        writeFile(textFile, WriteLayout(layout));
        setShift(QStringLiteral("Zifferon_C"), QStringLiteral("0,0"));
        for (const QString& shift : { QStringLiteral("10,0"), QStringLiteral("-10,0") }) {
            const int before = int(m_cups->Jobs().size());
            const auto print = [&](const QString& which) {
                return BatchProcess::Run(QStringList { "print", which, "--pages", "2", "--printer",
                    "Zifferon_C", "--wait", "0", "--shift", shift });
            };
            const Outcome asText = print(textFile);
            QVERIFY2(asText.code == 0, asText.err.constData());
            QVERIFY(m_cups->WaitForJobs(before + 1));
            const Outcome asSymbol = print(file);
            if (shift.startsWith(QLatin1Char('-'))) {
                QVERIFY2(asSymbol.code == 0, asSymbol.err.constData());
                QVERIFY(m_cups->WaitForJobs(before + 2));
                continue;
            }
            QCOMPARE(asSymbol.code, 1);
            QVERIFY2(asSymbol.err.contains("off the sheet"), asSymbol.err.constData());
            QTest::qWait(200);
            QCOMPARE(int(m_cups->Jobs().size()), before + 1);
        }
    }

    void exportWithPrinter()
    {
        const QString plainPdf = path(QStringLiteral("plain.pdf"));
        const QString shiftedPdf = path(QStringLiteral("shifted.pdf"));
        setShift(QStringLiteral("Zifferon_B"), QStringLiteral("-1.2,2.3"));
        const QStringList run { "export", m_layout, "--pages", "2", "--output" };
        QCOMPARE(BatchProcess::Run(run + QStringList { plainPdf }).code, 0);
        const Outcome r
            = BatchProcess::Run(run + QStringList { shiftedPdf, "--printer", "Zifferon_B" });
        QVERIFY2(r.code == 0, r.err.constData());
        QVERIFY(CupsOptions::MovedBy(PrivateCups::PdfTextOrigins(shiftedPdf),
            PrivateCups::PdfTextOrigins(plainPdf), -1.2, 2.3));
        QCOMPARE(
            BatchProcess::Run(run + QStringList { shiftedPdf, "--printer", "Nowhere" }).code, 1);
    }

    void shiftCommandErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("no printer")
            << QStringList { "shift" } << 2 << "zifferon-batch: shift needs a printer name";
        QTest::newRow("beyond the limit")
            << QStringList { "shift", "Zifferon_A", "20.1,0" } << 2
            << "zifferon-batch: shift: the shift '20.1,0' is beyond -20.0 to 20.0 mm each way";
        QTest::newRow("not a shift") << QStringList { "shift", "Zifferon_A", "1;2" } << 2
                                     << "zifferon-batch: shift: '1;2' is not a shift RIGHT,DOWN in "
                                        "millimetres (-20.0 to 20.0 mm each)";
        QTest::newRow("one argument too many") << QStringList { "shift", "Zifferon_A", "1,2", "3" }
                                               << 2 << "zifferon-batch: unexpected argument '3'";
        QTest::newRow("print's --shift")
            << QStringList { "print", "x.zif", "--pages", "1", "--shift", "-21,0" } << 2
            << "zifferon-batch: --shift: the shift '-21,0' is beyond -20.0 to 20.0 mm each way";
        QTest::newRow("compose has none") << QStringList { "compose", "x.zif", "--pages", "1",
            "--shift", "1,1" } << 2 << "zifferon-batch: '--shift' is not an option of compose";
        QTest::newRow("unknown printer")
            << QStringList { "shift", "Nowhere", "1,1" } << 1 << "Printer Nowhere not found.";
    }

    void shiftCommandErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, line);
        const Outcome r = BatchProcess::Run(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(QString::fromUtf8(r.err).section(QLatin1Char('\n'), 0, 0), line);
        QVERIFY(!CupsOptions::Kept().contains("zifferon-shift"));
    }

private:
    static QString PrinterShiftText(const QString& kept)
    {
        const QStringList parts = kept.split(QLatin1Char(','));
        return QStringLiteral("%1,%2\n")
            .arg(parts[0].toDouble(), 0, 'f', 1)
            .arg(parts[1].toDouble(), 0, 'f', 1);
    }
};

QTEST_GUILESS_MAIN(TestBatchShift)
#include "test_batch_shift.moc"
