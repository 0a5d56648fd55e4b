#include "tests/support/MainWindowFixture.h"

#include <QImage>
#include <QPainter>

// The controls of the three panels are placed for a frame whose top line runs
// through the middle of the title. What is checked here is what gets drawn:
// the group box is rendered without its children and its pixels are read.
class TestGroupBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init() { MainWindowFixture::Open(); }
    void cleanup() { MainWindowFixture::Close(); }

    void titleSitsOnTheFrameLine_data();
    void titleSitsOnTheFrameLine();
};

namespace {
QImage RenderAlone(QGroupBox* box)
{
    QImage image(box->size(), QImage::Format_RGB32);
    image.fill(box->palette().window().color());
    QPainter painter(&image);
    box->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

bool IsInk(const QImage& image, int x, int y, QRgb background)
{
    return image.pixel(x, y) != background;
}
} // namespace

void TestGroupBoxes::titleSitsOnTheFrameLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("page settings") << "GroupBox1";
    QTest::newRow("numbering element") << "GroupBox2";
    QTest::newRow("printing") << "GroupBox3";
}

void TestGroupBoxes::titleSitsOnTheFrameLine()
{
    QFETCH(QString, name);
    auto* box = MainForm->findChild<QGroupBox*>(name);
    QVERIFY(box);
    const QImage image = RenderAlone(box);
    const QRgb background = box->palette().window().color().rgb();

    // The frame line, found on a column right of the title and of every
    // control's right edge.
    const int column = box->width() - 5;
    int line = -1;
    for (int y = 0; y < image.height() / 2 && line < 0; ++y) {
        if (IsInk(image, column, y, background))
            line = y;
    }
    QVERIFY2(line >= 0, "no frame line drawn");

    // Every control of the top row keeps clear of it ("Размер", the font
    // list, "Принтер:"), its etched second line included.
    int topmost = box->height();
    for (const QWidget* child :
        box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY2(child->x() + child->width() < column, qPrintable(child->objectName()));
        topmost = qMin(topmost, child->y());
    }
    QVERIFY2(line + 4 <= topmost,
        qPrintable(QStringLiteral("line at %1, controls from %2").arg(line).arg(topmost)));

    // The title's ink lies above and below the line, about evenly, and the
    // line is broken behind it.
    const int titleRight = box->width() / 2;
    int inkTop = -1;
    int inkBottom = -1;
    bool gapInLine = false;
    for (int x = 6; x < titleRight; ++x) {
        if (!IsInk(image, x, line, background))
            gapInLine = true;
    }
    const int titleHeight = box->fontMetrics().height();
    for (int y = 0; y < titleHeight + 2; ++y) {
        if (y == line || y == line + 1)
            continue;
        for (int x = 6; x < titleRight; ++x) {
            if (IsInk(image, x, y, background)) {
                if (inkTop < 0)
                    inkTop = y;
                inkBottom = y;
                break;
            }
        }
    }
    QVERIFY(gapInLine);
    QVERIFY2(inkTop >= 0 && inkTop < line && inkBottom > line + 1,
        qPrintable(QStringLiteral("title from %1 to %2, line at %3")
                       .arg(inkTop)
                       .arg(inkBottom)
                       .arg(line)));
    QVERIFY(qAbs((inkTop + inkBottom) / 2 - line) <= 3);
}

ZIFFERON_GUI_TEST_MAIN(TestGroupBoxes)
#include "test_group_boxes.moc"
