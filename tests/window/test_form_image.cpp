/*
 * Loads a two-coloured scan as the form image, then reads pixels from a grab of the page widget to
 * see where it was drawn. The same scan also goes through saving, PDF export and trial printing,
 * whose bytes must match those made without it. A fresh main window is opened for each test, while
 * the print scheduler and the temporary directory serve the whole class. Texts passed to the
 * exception hook collect in m_boxes, so an empty list means that no error was reported.
 */
#include "tests/support/MainWindowFixture.h"

#include "window/dialogs/TFormImageCommand.h"
#include "window/dialogs/TPdfExportCommand.h"
#include "window/dialogs/TSheetCommands.h"
#include "window/dialogs/TSheetPreview_Form.h"
#include "window/controls/TLayoutFileDialog.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TestFiles.h"

#include <QFileDialog>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

using F = MainWindowFixture;

namespace {

// The two colours differ by 85 + 10 + 105 = 200 over the three channels, and from white by 130 and
// 160. All of these are far above the 24 that Near() tolerates, so neither half can pass for the
// other or for a blank page.
const QColor kLeft(170, 210, 255);
const QColor kRight(255, 200, 150);

// A form scanned at 75 dpi: A4 in 620 × 877 pixels, its left half one
// colour and its right half another.
QImage Scan(QSize size = QSize(620, 877))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kLeft);
    QPainter painter(&image);
    // The right half takes what the integer division leaves, so an odd width has no unpainted
    // column: 621 gives 310 + 311.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), kRight);
    return image;
}

// Compares the sum of the channel differences, which leaves room for JPEG loss and for rounding
// when the scan is scaled.
bool Near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 24;
}

QImage Page()
{
    // The grab includes child widgets, so elements placed on the page appear in it as well as the
    // scan.
    return MainForm->Zalt_QuickRep->grab().toImage();
}

// Both halves of the scan lie over both halves of the page, whatever its size.
void CheckStretched()
{
    const QImage page = Page();
    const int w = page.width();
    const int h = page.height();
    // Holds at a device pixel ratio of 1. The points below, and the element geometry used by the
    // drag test, count on one image pixel per widget pixel.
    QCOMPARE(page.size(), MainForm->Zalt_QuickRep->size());
    // The points stay one pixel inside the edges and three pixels off the middle, where scaling
    // may blend the two colours. On a page 620 wide the middle is 310 and the samples are at 307
    // and 313.
    for (const auto& [point, colour] : { std::pair { QPoint(1, 1), kLeft },
             { QPoint(w / 2 - 3, h / 2), kLeft }, { QPoint(1, h - 2), kLeft },
             { QPoint(w / 2 + 3, h / 2), kRight }, { QPoint(w - 2, 1), kRight },
             { QPoint(w - 2, h - 2), kRight } }) {
        QVERIFY2(Near(page.pixelColor(point), colour),
            qPrintable(QStringLiteral("%1,%2 of %3x%4: %5")
                           .arg(point.x()).arg(point.y()).arg(w).arg(h)
                           .arg(page.pixelColor(point).name())));
    }
}

void CheckWhite()
{
    const QImage page = Page();
    // One corner from each half is enough, since a scan left behind would colour both.
    for (const QPoint point : { QPoint(1, 1), QPoint(page.width() - 2, page.height() - 2) })
        QCOMPARE(page.pixelColor(point), QColor(Qt::white));
}

TFormImageCommand* Command()
{
    return MainForm->FormImageCommand;
}

} // namespace

// The picture of the form behind the page: where it is drawn, what it never
// reaches, and the files it refuses.
class TestFormImage : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QStringList m_boxes;
    QTemporaryDir m_dir;

    QString scanFile(const char* format)
    {
        // The format name doubles as the file extension, and the file is written once and then
        // shared by later tests.
        const QString path = m_dir.filePath(QStringLiteral("scan.") + QLatin1String(format));
        if (!QFile::exists(path))
            Scan().save(path, format, 100);
        return path;
    }

    // The bytes of the run's export and of its first sheet printed on trial.
    QByteArray exportBytes()
    {
        const QString path = m_dir.filePath(QStringLiteral("run.pdf"));
        // Without this, a failed second export could hand back the file of the first.
        QFile::remove(path);
        // The spy is connected before Export() because the signal may come during the call.
        // Waiting for a signal that has already arrived would run into the timeout, hence the size
        // check before wait().
        QSignalSpy finished(MainForm->PdfExportCommand, &TPdfExportCommand::Finished);
        if (!MainForm->PdfExportCommand->Export(path) || !(finished.size() == 1 || finished.wait(60000)))
            return {};
        return TestFiles::ReadAll(path);
    }

    QByteArray trialSheetBytes()
    {
        TSheetPreview_Form* preview = MainForm->SheetCommands->ShowPreview();
        if (!preview)
            return {};
        QSignalSpy finished(preview, &TSheetPreview_Form::TrialPrintFinished);
        // Jobs of earlier sheets stay in the list, so the new one is recognised by the count
        // growing by one and is then read as the last.
        const qsizetype before = m_cups->Jobs().size();
        preview->PrintSheet_Button->click();
        if (!(finished.size() == 1 || finished.wait(60000)) || !m_cups->WaitForJobs(int(before) + 1))
            return {};
        preview->close();
        return TestFiles::ReadAll(m_cups->Jobs().last().DocumentPath);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cups = std::make_unique<PrivateCups>();
        QVERIFY2(m_cups->Start(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        m_boxes.clear();
        // Installed before the window opens and cleared after it closes, so errors from both steps
        // are collected too. The hook captures this and must not outlive the test object.
        TApplication::ExceptionHook = [this](const QString& text) { m_boxes << text; };
        F::Open();
    }

    void cleanup()
    {
        F::Close();
        TApplication::ExceptionHook = nullptr;
    }

    void menuCommands()
    {
        const QList<QAction*> actions = MainForm->View_Menu->actions();
        QCOMPARE(actions.value(0)->text(), QStringLiteral("Изображение бланка ..."));
        QCOMPARE(actions.value(1)->text(), QStringLiteral("Убрать изображение бланка"));
        QVERIFY(!Command()->Remove_Action->isEnabled());
    }

    void scanCoversThePaper_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("png");
        QTest::newRow("JPEG") << QByteArray("jpg");
        QTest::newRow("BMP") << QByteArray("bmp");
        QTest::newRow("TIFF") << QByteArray("tiff");
    }

    void scanCoversThePaper()
    {
        QFETCH(QByteArray, format);
        // The answer is prepared first, because the command opens the dialog.
        F::AnswerFileDialog(scanFile(format.constData()));
        F::RunCommand(Command()->Load_Action);
        QCOMPARE(m_boxes, QStringList());
        QVERIFY(Command()->Remove_Action->isEnabled());
        CheckStretched();

        // It follows the paper: landscape, then a custom size.
        F::ClickWidget(MainForm->RadioButton2);
        CheckStretched();
        F::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("150"));
        F::LeaveBox();
        CheckStretched();

        F::RunCommand(Command()->Remove_Action);
        CheckWhite();
        QVERIFY(!Command()->Remove_Action->isEnabled());
    }

    void elementsLieOverItAndStillDrag()
    {
        Command()->Load(scanFile("png"));
        TcxLabel* element = F::Create(100, 100);
        QVERIFY(element);
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("888888"));
        MainForm->DeselectElement();

        // The element's dark text is drawn over the scan.
        const QImage page = Page();
        bool dark = false;
        const QRect box = element->geometry();
        for (int y = box.top(); y <= box.bottom() && !dark; ++y)
            for (int x = box.left(); x <= box.right() && !dark; ++x)
                dark = qGray(page.pixel(x, y)) < 80;
        QVERIFY(dark);
        QVERIFY(Near(page.pixelColor(box.right() + 20, box.top()), kLeft));

        F::Press(F::At(element, QPoint(5, 5)));
        QCOMPARE(MainForm->SelectedElement, element);
        F::Move(F::OnPage(500, 300));
        QCOMPARE(MainForm->StatusBar->PanelText(0), QStringLiteral("x=500; y=300"));
        F::Release(F::OnPage(500, 300));
        // The element keeps the grip point under the cursor: pressed at 5,5 inside it and released
        // at 500,300, it lands at 495,295.
        QCOMPARE(element->pos(), QPoint(495, 295));
        F::Click(F::OnPage(200, 200)); // on the scan only: deselects as the white page does
        QCOMPARE(MainForm->SelectedElement, nullptr);
    }

    // Nothing of it reaches a layout file, an exported file or a printed sheet.
    void neverLeavesTheWindow()
    {
        QVERIFY(F::Create(100, 100));
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("1"));
        F::TypeInto(MainForm->PageCount_sSpinEdit, QStringLiteral("3"));
        F::LeaveBox();
        const QString layout = m_dir.filePath(QStringLiteral("layout.zif"));

        QByteArray saved[2], exported[2], printed[2];
        // Pass 0 runs without the scan and pass 1 with it, everything else being equal. The layout
        // file is removed after each pass, so the second save does not meet an existing file.
        for (int withScan = 0; withScan < 2; ++withScan) {
            if (withScan)
                Command()->Load(scanFile("png"));
            F::AnswerFileDialog(layout);
            F::RunCommand(MainForm->N5);
            saved[withScan] = TestFiles::ReadAll(layout);
            exported[withScan] = exportBytes();
            printed[withScan] = trialSheetBytes();
            QFile::remove(layout);
        }
        QCOMPARE(m_boxes, QStringList());
        // Shows that the second pass did have a scan loaded; otherwise the equal bytes would prove
        // nothing. The prefix checks below likewise rule out two empty results comparing equal.
        QVERIFY(!Command()->Image().isNull());
        QVERIFY(saved[0].startsWith("object"));
        QCOMPARE(saved[1], saved[0]);
        QVERIFY(exported[0].startsWith("%PDF"));
        QCOMPARE(exported[1], exported[0]);
        QVERIFY(printed[0].startsWith("%PDF"));
        QCOMPARE(printed[1], printed[0]);
    }

    void unreadableFileChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // empty: no such file
        QTest::newRow("missing") << "missing.png" << QByteArray();
        QTest::newRow("not an image") << "notes.png" << QByteArray("just some text\n");
        QTest::newRow("unsupported format") << "form.xyz" << QByteArray("\x01\x02\x03\x04xyz", 7);
    }

    void unreadableFileChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        const QString path = m_dir.filePath(name);
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        // Without a scan first, then over one.
        for (bool scanFirst : { false, true }) {
            // Cleared so that the count of one belongs to this attempt. The pass without a scan
            // has to come first, as a loaded scan would stay for the next one.
            m_boxes.clear();
            if (scanFirst)
                Command()->Load(scanFile("png"));
            Command()->OpenDialog->setFileMode(QFileDialog::AnyFile); // a missing name gets through
            F::AnswerFileDialog(path);
            F::RunCommand(Command()->Load_Action);
            QCOMPARE(m_boxes.size(), 1);
            QVERIFY2(m_boxes.first().startsWith(
                         QStringLiteral("Cannot read the form image \"%1\".").arg(path)),
                qPrintable(m_boxes.first()));
            // A refused file leaves the command as it was: disabled with no scan, enabled with the
            // earlier scan still drawn.
            QCOMPARE(Command()->Remove_Action->isEnabled(), scanFirst);
            if (scanFirst)
                CheckStretched();
            else
                CheckWhite();
        }
    }
};

ZIFFERON_GUI_TEST_MAIN(TestFormImage)
#include "test_form_image.moc"
