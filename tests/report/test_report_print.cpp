/*
 * Prints and exports small reports through a private CUPS server and reads the resulting PDF files
 * back. Each test fills a shared table, resets the report, changes the settings it is about and
 * then builds a TQuickRep from it, which renders in memory or prints in the background. Jobs are
 * compared by title, copies, printer, paper, page count and the text on each page. Other tests
 * cover how a printer is found, what happens when that fails, and export to a file without a
 * printer. A test that changes queues or the scheduler must put them back, since the server is
 * shared.
 */
#include "model/Exceptions.h"
#include "model/ScreenMetrics.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/PdfExport.h"
#include "report/TQRPrinter.h"
#include "report/TQuickRep.h"
#include "tests/support/PrivateCups.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A table with the columns "1" and "2": column 1 counts up from 000001, column
// 2 from 500, one row per page.
void fillTable(TClientDataSet& table, int rows)
{
    // Closing and clearing first lets the one shared table be filled anew by each test, with any
    // number of rows including none.
    table.Close();
    table.ClearFieldDefs();
    table.AddFieldDef(QStringLiteral("1"));
    table.AddFieldDef(QStringLiteral("2"));
    table.CreateDataSet();
    for (int i = 1; i <= rows; ++i) {
        table.Append();
        table.SetField(QStringLiteral("1"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        // Row i gets 499 + i, so 500 stands beside 000001. The two columns never hold the same
        // text, which lets the tests tell them apart.
        table.SetField(QStringLiteral("2"), QString::number(499 + i));
        table.Post();
    }
    table.First();
}

// The tag doubles as the name of the column to print: tag 2 shows column "2". Left and top are
// screen pixels.
TQRDBText text(int tag, int left, int top)
{
    TQRDBText control;
    control.Tag = tag;
    control.DataField = QString::number(tag);
    control.Left = left;
    control.Top = top;
    control.Font.SetSize(14);
    return control;
}

// Pixels to inches by the screen's resolution, then 25.4 mm to the inch. At 96 pixels per inch,
// 100 pixels are about 26.5 mm.
double pixelsToMm(int pixels)
{
    return pixels * 25.4 / ScreenPixelsPerInch();
}

} // namespace

class TestReportPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    TClientDataSet m_table;
    PrintReport m_report;

    // Starts each test from default settings, so a printer, page range or paper size set earlier
    // does not carry over. Tests change m_report after this call, as it replaces the whole report.
    void resetReport(int rows)
    {
        fillTable(m_table, rows);
        m_report = PrintReport();
        m_report.DataSet = &m_table;
        // The two positions lie far apart, and backgroundPrintIsOneJob() looks for the printed
        // words at these same coordinates.
        m_report.QRBand.Controls = {text(1, 100, 50), text(2, 300, 400)};
        m_report.ReportTitle = QStringLiteral("Нумерация с 1 по %1").arg(rows);
    }

    // Runs one background print to its end and returns the jobs it added.
    QList<PrivateCups::Job> printAndCollect(TQuickRep& rep)
    {
        // Earlier tests leave jobs on the server; only those beyond this count belong to the print
        // started here.
        const qsizetype before = m_cups->Jobs().size();
        rep.StartBackgroundPrint();
        // The wait turns the event loop until the print is over. Finished does not mean sent: a
        // refused job ends here as well, so callers look at LastError() or the number of jobs. The
        // lambda is needed because the macro returns without a value on a timeout.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(rep.ReportPrinter()->PrintStatus(), TQRPrinter::StatusFinished, 60000); }();
        return m_cups->Jobs().mid(before);
    }

private slots:
    void initTestCase()
    {
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void printerListAndDefault()
    {
        resetReport(1);
        TQuickRep rep(m_report);
        // Binds the printer and renders without sending anything, which is enough to ask for the
        // printer list.
        rep.RenderInMemory();
        const auto printer = rep.ReportPrinter();
        QVERIFY(printer);
        QCOMPARE(printer->PrinterNames(),
                 QStringList({QStringLiteral("Zifferon_A"), QStringLiteral("Zifferon_B"), QStringLiteral("Zifferon_C")}));
        // Index 1 is Zifferon_B, the server's default, found because the report asks for no
        // particular printer.
        QCOMPARE(printer->ActivePrinterIndex(), 1);
        QCOMPARE(printer->PrintStatus(), TQRPrinter::StatusFinished);
        // The index found belongs to the bound printer only; the setting stays at -1, so a later
        // print looks for the default again.
        QCOMPARE(m_report.PrinterSettings.PrinterListIndex, -1);
    }

    void backgroundPrintIsOneJob()
    {
        resetReport(3);
        m_report.PrinterSettings.Copies = 2;
        TQuickRep rep(m_report);
        const auto jobs = printAndCollect(rep);
        QCOMPARE(rep.ReportPrinter()->LastError(), QString());
        QCOMPARE(jobs.size(), 1);
        const PrivateCups::Job& job = jobs.first();
        QCOMPARE(job.Name, QStringLiteral("Нумерация с 1 по 3"));
        // Copies are a property of the job. The document itself still has three pages, not six.
        QCOMPARE(job.Copies, 2);
        QCOMPARE(job.Printer, QStringLiteral("Zifferon_B"));
        QCOMPARE(rep.ReportPrinter()->JobId(), job.Id);
        QCOMPARE(PrivateCups::PdfPageCount(job.DocumentPath), 3);
        for (int page = 1; page <= 3; ++page) {
            const QString pageText = PrivateCups::PdfText(job.DocumentPath, page);
            QVERIFY2(pageText.contains(QStringLiteral("00000%1").arg(page)), qPrintable(pageText));
            QVERIFY2(pageText.contains(QString::number(499 + page)), qPrintable(pageText));
        }
        // Each value stands where its element stood on the page, measured from
        // the sheet's corner: the glyph box starts a little inside the text box.
        const auto words = PrivateCups::PdfWords(job.DocumentPath);
        // Two values on each of three pages.
        QCOMPARE(words.size(), 6);
        for (const auto& word : words) {
            // Column 1 is padded with zeros and column 2 starts with 5, so the first character
            // tells which element a word came from.
            const bool first = word.Text.startsWith(QLatin1Char('0'));
            QVERIFY2(qAbs(word.XMm - pixelsToMm(first ? 100 : 300)) < 1.5, qPrintable(word.Text));
            QVERIFY2(qAbs(word.YMm - pixelsToMm(first ? 50 : 400)) < 2.5, qPrintable(word.Text));
        }
        // Words come page by page, so after the two words of page 1 the third is column 1 of page
        // 2.
        QCOMPARE(words[2].Text, QStringLiteral("000002"));
        QCOMPARE(words[2].Page, 2);
    }

    void oneSheetPerRow_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("lengthMm");
        QTest::addColumn<QString>("media"); // the paper the job asks the queue for
        const int portrait = int(TPrinterOrientation::poPortrait);
        const int landscape = int(TPrinterOrientation::poLandscape);
        QTest::newRow("A4 portrait") << int(TQRPaperSize::A4) << portrait << 210.0 << 297.0
                                    << QStringLiteral("A4");
        // Landscape swaps the sides of the PDF page, while the job still asks for plain A4.
        QTest::newRow("A4 landscape") << int(TQRPaperSize::A4) << landscape << 297.0 << 210.0
                                    << QStringLiteral("A4");
        QTest::newRow("A3 landscape") << int(TQRPaperSize::A3) << landscape << 420.0 << 297.0
                                    << QStringLiteral("A3");
        QTest::newRow("custom 150 x 200") << int(TQRPaperSize::Custom) << portrait << 150.0 << 200.0
                                    << QStringLiteral("Custom.150x200mm");
        // Custom paper keeps its width and length as given: landscape does not turn 150 x 200 into
        // 200 x 150.
        QTest::newRow("custom 150 x 200 landscape") << int(TQRPaperSize::Custom) << landscape << 150.0 << 200.0
                                    << QStringLiteral("Custom.150x200mm");
        // Wider than long although portrait; the sides must not be sorted by length.
        QTest::newRow("custom 300 x 100") << int(TQRPaperSize::Custom) << portrait << 300.0 << 100.0
                                    << QStringLiteral("Custom.300x100mm");
    }

    void oneSheetPerRow()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(double, widthMm);
        QFETCH(double, lengthMm);
        QFETCH(QString, media);
        resetReport(3);
        m_report.Page.SetPaperSize(static_cast<TQRPaperSize>(paper));
        // Width and length are set for custom paper only. For A4 and A3 they have to follow from
        // paper size and orientation, and the columns serve as the expected result.
        if (m_report.Page.PaperSize() == TQRPaperSize::Custom) {
            m_report.Page.SetWidth(widthMm);
            m_report.Page.SetLength(lengthMm);
        }
        m_report.Page.SetOrientation(static_cast<TPrinterOrientation>(orientation));
        TQuickRep rep(m_report);
        const auto jobs = printAndCollect(rep);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().Media, media);
        const QString pdf = jobs.first().DocumentPath;
        QCOMPARE(PrivateCups::PdfPageCount(pdf), 3);
        for (int page = 1; page <= 3; ++page) {
            const QSizeF size = PrivateCups::PdfPageSizeMm(pdf, page);
            // A PDF point is about 0.35 mm, so half a millimetre allows for rounding to whole
            // points.
            QVERIFY2(qAbs(size.width() - widthMm) < 0.5, qPrintable(QString::number(size.width())));
            QVERIFY2(qAbs(size.height() - lengthMm) < 0.5, qPrintable(QString::number(size.height())));
            QVERIFY(PrivateCups::PdfText(pdf, page).contains(QStringLiteral("00000%1").arg(page)));
        }
    }

    void pageRange_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("pages"); // column 1 of each printed sheet; empty: no job
        // Pages count from 1 and both ends are included: 2 to 3 gives two sheets.
        QTest::newRow("2..3 of 3") << 3 << 2 << 3 << QStringList{"000002", "000003"};
        // Zero means no bound on that side, so 0 and 0 print the whole table.
        QTest::newRow("no bounds") << 3 << 0 << 0 << QStringList{"000001", "000002", "000003"};
        QTest::newRow("from 3") << 3 << 3 << 0 << QStringList{"000003"};
        // A last page beyond the table is cut to its end instead of failing.
        QTest::newRow("last beyond the table") << 3 << 2 << 10 << QStringList{"000002", "000003"};
        QTest::newRow("11..11 of 11") << 11 << 11 << 11 << QStringList{"000011"};
        // Nothing lies in the range, so no job is sent. That is not an error: LastError() must
        // stay empty in this case too.
        QTest::newRow("range past the end") << 3 << 4 << 5 << QStringList{};
        QTest::newRow("empty table") << 0 << 1 << 1 << QStringList{};
    }

    void pageRange()
    {
        QFETCH(int, rows);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, pages);
        resetReport(rows);
        m_report.PrinterSettings.FirstPage = first;
        m_report.PrinterSettings.LastPage = last;
        TQuickRep rep(m_report);
        const auto jobs = printAndCollect(rep);
        QCOMPARE(rep.ReportPrinter()->LastError(), QString());
        // Leaves before jobs.first() is touched, which must not be called on an empty list.
        if (pages.isEmpty()) {
            QCOMPARE(jobs.size(), 0);
            return;
        }
        QCOMPARE(jobs.size(), 1);
        const QString pdf = jobs.first().DocumentPath;
        QCOMPARE(PrivateCups::PdfPageCount(pdf), pages.size());
        // Pages in the PDF count from 1 whatever the range was: for 2 to 3, page 1 holds 000002.
        for (int page = 1; page <= pages.size(); ++page)
            QVERIFY(PrivateCups::PdfText(pdf, page).contains(pages[page - 1]));
    }

    void closedTable()
    {
        resetReport(2);
        m_table.Close();
        TQuickRep rep(m_report);
        // A closed table counts as one record, so a range from 1 to 1 looks valid. Printing must
        // still send nothing and report no error.
        QCOMPARE(rep.ReportRecordCount(), 1);
        m_report.PrinterSettings.FirstPage = 1;
        m_report.PrinterSettings.LastPage = 1;
        QCOMPARE(printAndCollect(rep).size(), 0);
        QCOMPARE(rep.ReportPrinter()->LastError(), QString());
        // A report without any table counts as one record too, so the pointer has to be tested
        // before it is used.
        m_report.DataSet = nullptr;
        QCOMPARE(rep.ReportRecordCount(), 1);
    }

    void chosenPrinter()
    {
        resetReport(1);
        m_report.PrinterSettings.PrinterListIndex = 2;
        TQuickRep rep(m_report);
        const auto jobs = printAndCollect(rep);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().Printer, QStringLiteral("Zifferon_C"));
        QCOMPARE(rep.ReportPrinter()->ActivePrinterIndex(), 2);
    }

    // Each binding sees the printers as they are now, whatever changed since
    // the last one in this process: queues, the default, instances named in
    // the option file.
    void bindingFollowsChanges()
    {
        // CUPS reads printer instances and a chosen default from lpoptions in its server root. The
        // variable must already point to the private server here, so that the test changes no
        // other options.
        const QString options = qEnvironmentVariable("CUPS_SERVERROOT") + QStringLiteral("/lpoptions");
        // Builds a new printer object on each call and gives the listed names, a bar and the name
        // it bound to, as in "A B | B". Nothing is kept between calls, so a stale answer can only
        // come from the code under test.
        auto bound = [] {
            const TQRPrinter printer(-1);
            return printer.PrinterNames().join(QLatin1Char(' ')) + QStringLiteral(" | ") + printer.PrinterName();
        };
        // Truncating makes each text replace the one before. The result is true only when every
        // byte was written.
        auto writeOptions = [&](const QByteArray& text) {
            QFile file(options);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
        };
        QCOMPARE(bound(), QStringLiteral("Zifferon_A Zifferon_B Zifferon_C | Zifferon_B"));
        QVERIFY(m_cups->AddPrinter(QStringLiteral("Zifferon_D")));
        QCOMPARE(bound(), QStringLiteral("Zifferon_A Zifferon_B Zifferon_C Zifferon_D | Zifferon_B"));
        QVERIFY(m_cups->SetDefaultPrinter(QStringLiteral("Zifferon_D")));
        QCOMPARE(bound(), QStringLiteral("Zifferon_A Zifferon_B Zifferon_C Zifferon_D | Zifferon_D"));
        // Dest adds an instance of Zifferon_A with its own options. It is listed as an entry of
        // its own, right after its queue, and moves the later indexes up by one.
        QVERIFY(writeOptions("Dest Zifferon_A/draft copies=2\n"));
        QCOMPARE(bound(), QStringLiteral("Zifferon_A Zifferon_A/draft Zifferon_B Zifferon_C Zifferon_D | Zifferon_D"));
        // The file's default wins over Zifferon_D, which the server still has as its default. The
        // instance is gone again because the file was overwritten.
        QVERIFY(writeOptions("Default Zifferon_C\n"));
        QCOMPARE(bound(), QStringLiteral("Zifferon_A Zifferon_B Zifferon_C Zifferon_D | Zifferon_C"));
        // Everything is put back for the tests that follow, which count on three queues with
        // Zifferon_B as default. The default moves away from Zifferon_D before that queue is
        // removed.
        QVERIFY(QFile::remove(options));
        QVERIFY(m_cups->SetDefaultPrinter(QStringLiteral("Zifferon_B")));
        QVERIFY(m_cups->RemovePrinter(QStringLiteral("Zifferon_D")));
        QCOMPARE(bound(), QStringLiteral("Zifferon_A Zifferon_B Zifferon_C | Zifferon_B"));
    }

    void bindingFailures_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("clearDefault");
        QTest::addColumn<bool>("stopScheduler");
        QTest::addColumn<QString>("message");
        const QString outOfRange = QStringLiteral("Printer index out of range");
        const QString noDefault = QStringLiteral("There is no default printer currently selected");
        QTest::newRow("index past the list") << 3 << false << false << outOfRange;
        // -1 asks for the default printer, so -2 is the first value below that means nothing.
        QTest::newRow("index below -1") << -2 << false << false << outOfRange;
        QTest::newRow("no default printer") << -1 << true << false << noDefault;
        QTest::newRow("scheduler stopped, default") << -1 << false << true << noDefault;
        // Without the scheduler the printer list is empty, so even index 0 is out of range.
        QTest::newRow("scheduler stopped, index") << 0 << false << true << outOfRange;
    }

    void bindingFailures()
    {
        QFETCH(int, index);
        QFETCH(bool, clearDefault);
        QFETCH(bool, stopScheduler);
        QFETCH(QString, message);
        resetReport(2);
        m_report.PrinterSettings.PrinterListIndex = index;
        if (clearDefault)
            QVERIFY2(m_cups->ClearDefaultPrinter(), qPrintable(m_cups->ErrorString()));
        // Counted while the scheduler still runs, because the jobs cannot be asked for once it is
        // stopped.
        const qsizetype before = m_cups->Jobs().size();
        if (stopScheduler)
            m_cups->StopScheduler();
        TQuickRep rep(m_report);
        // Both messages are kept and compared only after the scheduler and the default are back,
        // since a failed comparison leaves the function at once.
        QString renderMessage, printMessage;
        try {
            rep.RenderInMemory();
        } catch (const EPrinterError& e) {
            renderMessage = e.message();
        }
        // Printing has to fail in the caller's thread, with the same exception and text as
        // rendering in memory, and must not leave a rendering running.
        try {
            rep.StartBackgroundPrint();
        } catch (const EPrinterError& e) {
            printMessage = e.message();
        }
        QVERIFY(!rep.IsRendering());
        if (stopScheduler)
            QVERIFY2(m_cups->RestartScheduler(), qPrintable(m_cups->ErrorString()));
        if (clearDefault)
            QVERIFY(m_cups->SetDefaultPrinter(QStringLiteral("Zifferon_B")));
        QCOMPARE(renderMessage, message);
        QCOMPARE(printMessage, message);
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    void refusedJobIsNotReportedAsSent()
    {
        resetReport(2);
        // Index 0 is Zifferon_A, the queue that refuses jobs below.
        m_report.PrinterSettings.PrinterListIndex = 0;
        QVERIFY2(m_cups->RejectJobs(QStringLiteral("Zifferon_A")), qPrintable(m_cups->ErrorString()));
        TQuickRep rep(m_report);
        const auto jobs = printAndCollect(rep);
        // Accepting again comes before the checks, so a failure here does not spoil later tests
        // that print to this queue.
        QVERIFY(m_cups->AcceptJobs(QStringLiteral("Zifferon_A")));
        QCOMPARE(jobs.size(), 0);
        const QString error = rep.ReportPrinter()->LastError();
        // The message has to name both the job and the printer, so the user can tell what was not
        // printed and where.
        QVERIFY2(error.contains(QStringLiteral("Нумерация с 1 по 2")) && error.contains(QStringLiteral("Zifferon_A")),
                 qPrintable(error));
        // No number was given out for the job, so the id stays 0.
        QCOMPARE(rep.ReportPrinter()->JobId(), 0);
    }

    void exportPdfMatchesPrint_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("pages");
        QTest::newRow("all rows") << 0 << 0 << 5;
        QTest::newRow("rows 2..4") << 2 << 4 << 3;
    }

    void exportPdfMatchesPrint()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, pages);
        resetReport(5);
        m_report.PrinterSettings.FirstPage = first;
        m_report.PrinterSettings.LastPage = last;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        QList<QPair<int, int>> steps;
        // The callback gets the pages done and the total. For rows 2 to 4 it is called three times
        // and ends with 3 of 3, so the total counts the range and not the five rows.
        ExportPdf(m_report, path, [&](int done, int total) { steps.append({done, total}); });
        QCOMPARE(steps.size(), pages);
        QCOMPARE(steps.last(), qMakePair(pages, pages));
        QCOMPARE(PrivateCups::PdfPageCount(path), pages);

        // The same report is printed with the same range, and each page must carry the same text
        // as in the exported file.
        TQuickRep rep(m_report);
        const auto jobs = printAndCollect(rep);
        QCOMPARE(jobs.size(), 1);
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(PrivateCups::PdfText(path, page), PrivateCups::PdfText(jobs.first().DocumentPath, page));
        // Hidden files are listed as well, so a temporary file left beside the result would show
        // up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.pdf")});
    }

    // One process draws documents with other glyphs in turn: each embeds
    // the glyphs it draws, whatever the one before it held.
    void documentsWithOtherGlyphs()
    {
        QTemporaryDir dir;
        // The first document needs only the digits 0 to 3 and 5; the second adds others, such as
        // the 9 in 000009 and the 8 in 508; the third needs fewer again. A glyph set carried over
        // from the document before would lose digits.
        for (const int rows : { 3, 9, 2 }) {
            resetReport(rows);
            const QString path = dir.filePath(QStringLiteral("rows%1.pdf").arg(rows));
            ExportPdf(m_report, path, [](int, int) {});
            // The last page holds the highest numbers: for nine rows these are 000009 and 508.
            const QString last = PrivateCups::PdfText(path, rows);
            QVERIFY2(last.contains(QStringLiteral("00000%1").arg(rows))
                    && last.contains(QString::number(499 + rows)),
                qPrintable(last));
        }
    }

    void exportPdfFailureKeepsOldFile()
    {
        resetReport(2);
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
        // The folder does not exist, so creating the file fails. The error has to reach the caller
        // as EFCreateError.
        QVERIFY_THROWS_EXCEPTION(EFCreateError, ExportPdf(m_report, missing));
        QVERIFY(!QFile::exists(missing));
    }

    void abandonWhileRendering()
    {
        // So many pages that rendering has hardly finished when it is abandoned on the next lines.
        resetReport(3000);
        TQuickRep rep(m_report);
        const qsizetype before = m_cups->Jobs().size();
        rep.StartBackgroundPrint();
        rep.AbandonRendering();
        QVERIFY(!rep.IsRendering());
        // AbandonRendering() returns only when the rendering has ended, so the state is checked
        // without waiting.
        QCOMPARE(rep.ReportPrinter()->PrintStatus(), TQRPrinter::StatusFinished);
        // Abandoned before its end, nothing was sent; finished first, one job.
        const qsizetype sent = m_cups->Jobs().size() - before;
        // Timing decides which way it went and both are accepted, as long as they agree: an error
        // text means no job, an empty one means exactly one.
        QCOMPARE(sent, rep.ReportPrinter()->LastError().isEmpty() ? 1 : 0);
    }

    // A print room's class of printers is listed with the queues and takes a
    // job as a queue does, paper and copies included.
    void classOfPrinters()
    {
        const QString lpadmin = QStringLiteral("/usr/sbin/lpadmin");
        const QString room = QStringLiteral("Zifferon_Room");
        // The first call creates the class with its first member, the second adds another to it.
        for (const QString& member : {QStringLiteral("Zifferon_A"), QStringLiteral("Zifferon_C")})
            PrivateCups::RunTool(lpadmin, {QStringLiteral("-p"), member, QStringLiteral("-c"), room});
        // The class has to be enabled to process jobs and set to accept them before it can be used
        // like a queue.
        PrivateCups::RunTool(QStringLiteral("/usr/sbin/cupsenable"), {room});
        PrivateCups::RunTool(QStringLiteral("/usr/sbin/cupsaccept"), {room});
        resetReport(2);
        // The class is listed after the three queues, which makes it index 3; the printer name
        // checked below confirms it.
        m_report.PrinterSettings.PrinterListIndex = 3;
        m_report.PrinterSettings.Copies = 3;
        TQuickRep rep(m_report);
        const auto jobs = printAndCollect(rep);
        // The document is read before the class is removed, because it goes with the job. With no
        // job at all the count is -1, so first() is not called on an empty list.
        const int pages = jobs.isEmpty() ? -1 : PrivateCups::PdfPageCount(jobs.first().DocumentPath);
        // Removing the class purges its jobs.
        PrivateCups::RunTool(lpadmin, {QStringLiteral("-x"), room});
        // The checks start only after the class is gone, so a failed one does not leave a fourth
        // printer for other tests.
        QCOMPARE(rep.ReportPrinter()->PrinterName(), room);
        QCOMPARE(rep.ReportPrinter()->LastError(), QString());
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().Printer, room);
        QCOMPARE(jobs.first().Name, QStringLiteral("Нумерация с 1 по 2"));
        QCOMPARE(jobs.first().Copies, 3);
        QCOMPARE(jobs.first().Media, QStringLiteral("A4"));
        QCOMPARE(rep.ReportPrinter()->JobId(), jobs.first().Id);
        QCOMPARE(pages, 2);
    }
};

QTEST_MAIN(TestReportPrint)
#include "test_report_print.moc"
