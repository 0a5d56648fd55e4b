/*
 * Checks how the layout reader treats font sizes and heights at the limits of a 32-bit integer.
 * Each row builds a small layout text with page and element, reads it through failureOf, and
 * compares either the error message or the font that results. A size in points is stored as a
 * negative height in pixels, height = -size * 96 / 72, so the limit for a size is three quarters
 * of the limit for a height.
 */
#include "model/Exceptions.h"
#include "model/PageLayout.h"
#include "layout_files/LayoutReader.h"

#include <QTest>

#include <limits>

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();

// The body comes with plain line feeds, and the whole text is converted once at the end; a body
// with CR LF would get a second carriage return.
QByteArray page(const QByteArray& body)
{
    return QByteArray("object Zalt_QuickRep: TQuickRep\n" + body + "end\n").replace("\n", "\r\n");
}

// The font line brings its own indentation and line feed. An empty one gives an element without a
// font of its own.
QByteArray element(const QByteArray& fontLine)
{
    return "  object TcxLabel\n    Tag = 1\n" + fontLine + "  end\n";
}

// The message of the read's failure, empty when it reads.
QString failureOf(const QByteArray& text, PageLayout* read = nullptr)
{
    // "read" is filled only when the read succeeds; after an exception it keeps what it held.
    try {
        PageLayout layout = ReadLayout(text);
        if (read)
            *read = layout;
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Font sizes and heights at the ends of the 32-bit range: a size whose height
// does not fit is refused like any integer that does not; everything that
// fits reads and turns into a font without overflowing.
class TestFontExtremes : public QObject
{
    Q_OBJECT

private slots:
    void sizeWhoseHeightDoesNotFit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, const QByteArray& text, const char* path) {
            QTest::newRow(name) << text
                                << QStringLiteral("Error reading %1: Invalid property value")
                                       .arg(QLatin1String(path));
        };
        // -1610612736 points are 2147483648 pixels: one past the largest int.
        row("element size", page(element("    Style.Font.Size = -1610612736\n")),
            "TcxLabel.Style.Font.Size");
        row("page size", page("  Font.Size = -1610612736\n"), "Zalt_QuickRep.Font.Size");
        row("hot style size", page(element("    StyleHot.Font.Size = -1610612736\n")),
            "TcxLabel.StyleHot.Font.Size");
        // 2147483647 * 4 / 3 is about 2863311529, far past the limit, so the limits of the size
        // itself are refused too.
        row("largest size", page(element("    Style.Font.Size = 2147483647\n")),
            "TcxLabel.Style.Font.Size");
        row("smallest size", page(element("    Style.Font.Size = -2147483648\n")),
            "TcxLabel.Style.Font.Size");
        row("page smallest size", page("  Font.Size = -2147483648\n"), "Zalt_QuickRep.Font.Size");
    }

    void sizeWhoseHeightDoesNotFit()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QCOMPARE(failureOf(text), message);
    }

    void extremeFontsThatFit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        // 1610612736 * 4 / 3 = 2147483648, whose negative is exactly the smallest int: the last
        // size that fits on this side.
        QTest::newRow("element size to the smallest height")
            << page(element("    Style.Font.Size = 1610612736\n")) << kIntMin << 1610612736;
        // The element has no font line and takes the page's font, so the page's value can be
        // checked through the element.
        QTest::newRow("page size to the smallest height")
            << page("  Font.Size = 1610612736\n" + element("")) << kIntMin << 1610612736;
        QTest::newRow("element smallest height")
            << page(element("    Style.Font.Height = -2147483648\n")) << kIntMin << 1610612736;
        QTest::newRow("page smallest height")
            << page("  Font.Height = -2147483648\n" + element("")) << kIntMin << 1610612736;
        // 2147483647 * 72 / 96 = 1610612735.25, so the size that comes back is the whole number
        // -1610612735.
        QTest::newRow("element largest height")
            << page(element("    Style.Font.Height = 2147483647\n")) << 2147483647 << -1610612735;
        // 1610612735 * 4 / 3 = 2147483646.67, which rounds up to the largest int and no further.
        QTest::newRow("element size just inside")
            << page(element("    Style.Font.Size = -1610612735\n")) << 2147483647 << -1610612735;
    }

    void extremeFontsThatFit()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, height);
        QFETCH(int, size);
        PageLayout read;
        QCOMPARE(failureOf(text, &read), QString());
        QCOMPARE(read.Elements.size(), size_t(1));
        // The smallest int has no positive counterpart, so the magnitude below is taken as a
        // double: 2147483648 * 72 / 96 = 1610612736 points.
        const TFontData& font = read.Elements.front().Font;
        QCOMPARE(font.Height, height);
        QCOMPARE(font.Size(), size);
        // The font drawn and exported has the height's magnitude in points.
        QCOMPARE(font.ToQFont().pointSizeF(), std::abs(double(height)) * 72.0 / 96.0);
    }
};

QTEST_GUILESS_MAIN(TestFontExtremes)
#include "test_font_extremes.moc"
