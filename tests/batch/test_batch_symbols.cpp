/*
 * Runs the batch tool as a separate process on layouts whose value does or does not fit the
 * symbology of its font, and checks the exit code, the standard error text, the print queue and
 * the exported file. Each data row supplies a command, a symbology, a caption and the expected
 * error line; layoutFile turns the middle two into a layout on disk that the tool then reads. One
 * private print scheduler and one temporary directory serve the whole class, so initTestCase has
 * to start the scheduler first, and job counts are compared with the number taken before a run.
 */
#include "barcode/Symbology.h"
#include "layout_files/LayoutWriter.h"
#include "tests/support/BatchProcess.h"
#include "tests/support/PrivateCups.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(Symbology)

// A value that its element's symbology cannot carry stops print and export
// with one line before anything is sent or written.
class TestBatchSymbols : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

    QString layoutFile(Symbology symbology, const QString& caption)
    {
        PageLayout layout;
        LayoutElement text;
        text.Tag = 1;
        text.Left = 40;
        text.Top = 40;
        text.Caption = QStringLiteral("000100");
        layout.Elements.push_back(text);
        LayoutElement symbol = text;
        symbol.Tag = 2;
        symbol.Top = 200;
        symbol.Caption = caption;
        // With ParentFont false the element keeps the font named here, and that font name is what
        // ties the element to the symbology.
        symbol.ParentFont = false;
        symbol.Font.Name = SymbologyFontName(symbology);
        layout.Elements.push_back(symbol);
        // One file name serves every call: Truncate drops the previous layout, so a returned path
        // holds its content only until the next call. An empty path means that the file could not
        // be opened.
        const QString path = m_dir.filePath(QStringLiteral("layout.zif"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(WriteLayout(layout));
        return path;
    }

private slots:
    void initTestCase()
    {
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("export itf")
            << "export" << Symbology::Interleaved2of5 << "12a"
            << QByteArray("Value '12a' cannot be written as 2 из 5 чередующийся.\n");
        QTest::newRow("print code 39") << "print" << Symbology::Code39 << "ab1"
                                       << QByteArray("Value 'ab1' cannot be written as Code 39.\n");
        QTest::newRow("export code 128")
            << "export" << Symbology::Code128 << "№1"
            << QByteArray("Value '№1' cannot be written as Code 128.\n");
    }

    void refused()
    {
        QFETCH(QString, command);
        QFETCH(Symbology, symbology);
        QFETCH(QString, caption);
        QFETCH(QByteArray, line);
        const QString layout = layoutFile(symbology, caption);
        const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
        // A file left by an earlier row would fail the check for out.pdf below.
        QFile::remove(pdf);
        const qsizetype before = m_cups->Jobs().size();
        QStringList args { command, layout, "--pages", "1" };
        if (command == QLatin1String("export"))
            args << "--output" << pdf;
        else
            args << "--wait"
                 << "0";
        const BatchProcess::Outcome r = BatchProcess::Run(args);
        QCOMPARE(r.err, line);
        QCOMPARE(r.code, 1);
        QVERIFY(!QFile::exists(pdf));
        // A job may show up in the scheduler after the process has ended, so a wrongly sent one
        // gets 300 ms to appear before the counts are compared.
        QTest::qWait(300);
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    // The same layout with a value it carries prints: "abc" on one page is
    // Code 128's.
    void carriedValuePrints()
    {
        const QString layout = layoutFile(Symbology::Code128, QStringLiteral("abc"));
        const qsizetype before = m_cups->Jobs().size();
        const BatchProcess::Outcome r
            = BatchProcess::Run({ "print", layout, "--pages", "1", "--wait", "0" });
        QCOMPARE(r.code, 0);
        QVERIFY(m_cups->WaitForJobs(int(before + 1)));
    }
};

QTEST_GUILESS_MAIN(TestBatchSymbols)
#include "test_batch_symbols.moc"
