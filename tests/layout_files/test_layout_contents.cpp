/*
 * Checks the layout reader and writer against each other and against exact texts. Layouts built in
 * memory are written and compared with a fixture or with expected lines, texts are read and their
 * fields or error messages compared, and round trips do both. The helpers carry the shared rules:
 * page wraps lines into a root object with CR LF endings, asRead gives what a written layout
 * should read back as, and failureOf turns an exception into text with its type in front. The
 * tests share no state, so they can run in any order.
 */
#include "model/Exceptions.h"
#include "model/PageLayout.h"
#include "layout_files/LayoutReader.h"
#include "layout_files/LayoutWriter.h"
#include "tests/support/TestFiles.h"

#include <QTest>
#include <functional>

// Lets a whole layout be a column in the data tables below.
Q_DECLARE_METATYPE(PageLayout)

namespace {

// Test texts are written with plain line feeds; files end lines with CR LF.
QByteArray crlf(QByteArray text)
{
    // Every line feed gets a carriage return, so text that has been through here must not be
    // passed in again.
    return text.replace("\n", "\r\n");
}

// A root object with the given lines (each already indented) and "end".
QByteArray page(const QByteArray& body)
{
    return crlf("object Zalt_QuickRep: TQuickRep\n" + body + "end\n");
}

QByteArray withoutStyleColor(const QByteArray& text)
{
    // Splitting at LF leaves the CR at the end of each line, so joining restores the endings.
    // Trimming lets the prefix match at any indentation, and lines such as Style.Font.Color stay
    // because the prefix differs.
    QList<QByteArray> lines = text.split('\n');
    lines.removeIf(
        [](const QByteArray& line) { return line.trimmed().startsWith("Style.Color = "); });
    return lines.join('\n');
}

// An element as the editor makes it.
LayoutElement editorElement(
    int tag, int left, int top, const QString& caption, TColor color = clBlack)
{
    LayoutElement e;
    e.Tag = tag;
    e.Left = left;
    e.Top = top;
    e.Caption = caption;
    // Without this the element would take the page's font, and the font set below would not be its
    // own.
    e.ParentFont = false;
    // This flag is what makes the writer put out a Style.Color line. The reader does not set it,
    // which is why asRead clears it.
    e.StyleColorAssigned = true;
    e.StyleColor = clWhite;
    e.Font.Name = QStringLiteral("Arial");
    e.Font.SetSize(10);
    e.Font.Color = color;
    return e;
}

PageLayout exampleLayout()
{
    // The page keeps its defaults, and the element has the values of the fixture example_a4.zif; a
    // change here or there breaks the byte comparison.
    PageLayout layout;
    layout.Elements.push_back(editorElement(1, 31, 22, QStringLiteral("000000")));
    return layout;
}

// What reading gives back for a layout made in the editor.
PageLayout asRead(PageLayout layout)
{
    // The layout is a copy, so the caller's own keeps its flags and can still be compared with the
    // written text.
    for (LayoutElement& e : layout.Elements)
        e.StyleColorAssigned = false;
    return layout;
}

QString failureOf(const std::function<void()>& action)
{
    // Handlers are tried from top to bottom, so the general Exception stands last; placed earlier
    // it would take the other types and their names would be lost. A type without a handler of its
    // own is reported as Exception.
    try {
        action();
    } catch (const EClassNotFound& e) {
        return QStringLiteral("EClassNotFound: ") + e.message();
    } catch (const EReadError& e) {
        return QStringLiteral("EReadError: ") + e.message();
    } catch (const EComponentError& e) {
        return QStringLiteral("EComponentError: ") + e.message();
    } catch (const EParserError& e) {
        return QStringLiteral("EParserError: ") + e.message();
    } catch (const Exception& e) {
        return QStringLiteral("Exception: ") + e.message();
    }
    return QStringLiteral("no error");
}

// Stops before the element's "end", so a test can add property lines and then close it. Line feeds
// are plain because page() converts them.
const QByteArray kElementHead = "  object TcxLabel\n    Tag = 1\n    Left = 31\n    Top = 22\n";

} // namespace

class TestLayoutContents : public QObject
{
    Q_OBJECT

private slots:
    void exampleWrittenByteForByte()
    {
        const QByteArray expected = TestFiles::FixtureBytes("example_a4.zif");
        // An empty fixture is reported by itself here and not as a long mismatch.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(WriteLayout(exampleLayout()), expected);
    }

    void exampleReadsBack()
    {
        const PageLayout read = ReadLayout(TestFiles::FixtureBytes("example_a4.zif"));
        // The background flag is the one difference between the layout in memory and the one that
        // was read.
        QCOMPARE(read, asRead(exampleLayout()));
        // A4 at 96 pixels per inch: 210 * 96 / 25.4 = 793.7 and 297 * 96 / 25.4 = 1122.5, rounded
        // to 794 and 1123.
        QCOMPARE(read.Page.PixelWidth(), 794);
        QCOMPARE(read.Page.PixelHeight(), 1123);
        // The file holds a height in pixels. Size 10 gives 13.3, stored as 13, and back again 13 *
        // 72 / 96 = 9.75, which rounds to 10.
        QCOMPARE(read.Elements.at(0).Font.Size(), 10);
    }

    void roundTrip_data()
    {
        QTest::addColumn<PageLayout>("layout");

        QTest::newRow("example") << exampleLayout();
        QTest::newRow("empty page") << PageLayout();

        // An empty caption writes no line at all, so reading has to give an empty string by
        // default.
        PageLayout emptyCaption;
        emptyCaption.Elements.push_back(editorElement(1, 5, 6, QString()));
        QTest::newRow("empty caption") << emptyCaption;

        PageLayout custom;
        custom.Page.SetPaperSize(TQRPaperSize::Custom);
        custom.Page.SetWidth(150);
        custom.Page.SetLength(200);
        custom.Elements.push_back(editorElement(1, 100, 200, QStringLiteral("0001")));
        QTest::newRow("custom 150 x 200") << custom;

        PageLayout a3;
        a3.Page.SetPaperSize(TQRPaperSize::A3);
        a3.Page.SetOrientation(TPrinterOrientation::poLandscape);
        QTest::newRow("A3 landscape") << a3;

        PageLayout several;
        several.Elements.push_back(editorElement(1, 1, 1, QStringLiteral("000001"), 0x0000FF));
        // Positions outside the page, to the left of it and below its 1123 pixels, must survive;
        // neither side moves an element into view.
        LayoutElement styled = editorElement(2, -5, 3000, QStringLiteral("№ Лист 7"), 0x123456);
        styled.Font.Style = TFontData::fsBold | TFontData::fsItalic | TFontData::fsStrikeOut;
        styled.Font.Name = QStringLiteral("Liberation Serif");
        styled.Font.SetSize(36);
        styled.Font.Charset = 204;
        several.Elements.push_back(styled);
        // A caption of 100 digits has to come back in one piece, however the text is laid out in
        // the file.
        several.Elements.push_back(editorElement(3, 40, 40, QString(100, QLatin1Char('9'))));
        QTest::newRow("several elements, Cyrillic, styles, long caption") << several;
    }

    // Reading a written layout gives it back; writing that again gives the
    // same text apart from the background lines.
    void roundTrip()
    {
        QFETCH(PageLayout, layout);
        const QByteArray first = WriteLayout(layout);
        const PageLayout read = ReadLayout(first);
        QCOMPARE(read, asRead(layout));
        const QByteArray second = WriteLayout(read);
        // The comparison works on the first text with its background lines cut out, because the
        // flag behind them was lost in the read.
        QCOMPARE(second, withoutStyleColor(first));
        // With elements, the file ends with the "end" of the last one and that of the page. An
        // empty page has just the second, so it is let through.
        QVERIFY(first.endsWith("end\r\nend\r\n") || layout.Elements.empty());
    }

    void writtenLines_data()
    {
        QTest::addColumn<PageLayout>("layout");
        QTest::addColumn<QByteArray>("expected"); // a run of lines the text holds
        // Text that must not occur anywhere in the result; empty means that there is nothing to
        // check.
        QTest::addColumn<QByteArray>("absent");

        // Zoom is the page's last line, so "end" follows it directly when no element comes after.
        QTest::newRow("empty page ends after Zoom")
            << PageLayout() << crlf("  Zoom = 100\nend\n") << QByteArray("TcxLabel");

        PageLayout emptyCaption;
        emptyCaption.Elements.push_back(editorElement(1, 31, 22, QString()));
        // ParentFont coming right after Top shows that no line was written between them for the
        // caption.
        QTest::newRow("empty caption")
            << emptyCaption << crlf("    Top = 22\n    ParentFont = False\n")
            << QByteArray("Caption");

        PageLayout custom;
        custom.Page.SetPaperSize(TQRPaperSize::Custom);
        custom.Page.SetWidth(150);
        custom.Page.SetLength(200);
        // Tenths of a millimetre again, the length before the width: 200 mm is 2000 in the second
        // place and 150 mm is 1500 in the fourth. The other five places are zero.
        QTest::newRow("custom 150 x 200")
            << custom
            << crlf("  Page.PaperSize = Custom\n  Page.Values = (\n    0\n    2000\n    0\n    "
                    "1500\n    0\n    0\n    0)\n")
            << QByteArray();

        PageLayout a3;
        a3.Page.SetPaperSize(TQRPaperSize::A3);
        a3.Page.SetOrientation(TPrinterOrientation::poLandscape);
        // Turned on its side, A3 is 420 mm wide and 297 mm high: 420 * 96 / 25.4 = 1587.4 and 297
        // * 96 / 25.4 = 1122.5.
        QTest::newRow("A3 landscape pixels")
            << a3 << crlf("  Width = 1587\n  Height = 1123\n") << QByteArray();
        // The list follows the orientation as well: the length is 2970 and the width 4200 in
        // landscape.
        QTest::newRow("A3 landscape page lines")
            << a3
            << crlf("  Page.Orientation = poLandscape\n  Page.PaperSize = A3\n  Page.Values = (\n  "
                    "  0\n    2970\n    0\n    4200\n")
            << QByteArray();

        PageLayout untagged;
        untagged.Elements.push_back(editorElement(0, 1, 2, QStringLiteral("7")));
        // 0 is the default for Tag, so Left comes straight after the header.
        QTest::newRow("tag 0 is not written")
            << untagged << crlf("  object TcxLabel\n    Left = 1\n") << QByteArray("Tag");

        PageLayout cyrillic;
        cyrillic.Elements.push_back(editorElement(1, 1, 2, QStringLiteral("№ Лист")));
        // Characters outside ASCII are written as # and their Unicode number, while the space
        // between them stays in quotes: 8470 is the number sign, 1051 the first letter of the
        // word.
        QTest::newRow("Cyrillic caption")
            << cyrillic << crlf("    Caption = #8470' '#1051#1080#1089#1090\n") << QByteArray();

        PageLayout bold;
        bold.Elements.push_back(editorElement(1, 1, 2, QStringLiteral("1")));
        // The flags are joined in another order than the expected line shows; the writer's order
        // is fixed and does not depend on how the set was built.
        bold.Elements[0].Font.Style
            = TFontData::fsItalic | TFontData::fsBold | TFontData::fsUnderline;
        QTest::newRow("set in ascending order")
            << bold << crlf("    Style.Font.Style = [fsBold, fsItalic, fsUnderline]\n")
            << QByteArray();
    }

    void writtenLines()
    {
        QFETCH(PageLayout, layout);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, absent);
        const QByteArray text = WriteLayout(layout);
        QVERIFY2(text.contains(expected), text.constData());
        if (!absent.isEmpty())
            QVERIFY2(!text.contains(absent), text.constData());
    }

    // The expected text is the fixture up to its first element, closed with the page's "end". This
    // works because the example uses the default page, so both have the same page lines.
    void emptyPageHasItsLinesOnly()
    {
        const QByteArray text = WriteLayout(PageLayout());
        const QList<QByteArray> lines = text.split('\n');
        // Header, the 32 page lines (the lists over several lines), "end".
        QCOMPARE(text,
            TestFiles::FixtureBytes("example_a4.zif").left(TestFiles::FixtureBytes("example_a4.zif").indexOf("  object TcxLabel"))
                + "end\r\n");
        QCOMPARE(ReadLayout(text), PageLayout());
        QVERIFY(lines.size() > 33);
    }

    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("failure");

        // A complete element that reads without error, used to put good content ahead of a bad
        // line.
        const QByteArray element = kElementHead + "  end\n";
        QTest::newRow("unknown paper size name")
            << page("  Page.PaperSize = B7\n")
            << "EReadError: Error reading Zalt_QuickRep.Page.PaperSize: Invalid property value";
        // The element has no name, so the message calls it by its class. Two elements come before
        // it to show that their number does not matter to the message.
        QTest::newRow("missing property after two elements")
            << page(element + element + kElementHead + "    Colour = clRed\n  end\n")
            << "EReadError: Error reading TcxLabel.Colour: Property Colour does not exist";
        QTest::newRow("font height as text")
            << page(kElementHead + "    Style.Font.Height = 'big'\n  end\n")
            << "EReadError: Error reading TcxLabel.Style.Font.Height: Invalid property value";
        // Five expressions are given for four functions. The positions run from 0 to 3, so the
        // fifth one, at position 4, is the index in the message.
        QTest::newRow("more expressions than functions")
            << page("  Functions.DATA = (\n    '0'\n    '0'\n    ''\n    ''\n    '1')\n")
            << "EReadError: Error reading Zalt_QuickRep.Functions.DATA: List index out of bounds "
               "(4)";
        QTest::newRow("unknown class")
            << page("  object TFoo\n  end\n") << "EClassNotFound: Class TFoo not found";
        // The message gives the class after the colon and not the component's name.
        QTest::newRow("another component class")
            << page("  object Shape1: TShape\n  end\n") << "EClassNotFound: Class TShape not found";
        // The class that serves as the root is not accepted inside a page.
        QTest::newRow("page class as a child")
            << page("  object TQuickRep\n  end\n") << "EClassNotFound: Class TQuickRep not found";
        // "inherited" changes a component that already exists, so a name not seen before is an
        // error. namedAndPositionedElements() shows the case that works.
        QTest::newRow("inherited without ancestor")
            << page("  inherited Label1: TcxLabel\n  end\n")
            << "EReadError: Ancestor for 'Label1' not found";
        // A clash in the object's header is reported by itself, without a property path; the next
        // row has the same clash through a Name line, which is reported as a failed property.
        QTest::newRow("name taken")
            << page("  object Label1: TcxLabel\n  end\n  object Label1: TcxLabel\n  end\n")
            << "EComponentError: A component named Label1 already exists";
        // "label1" collides with "Label1": names are compared without regard to case, and the
        // message keeps the spelling of the line.
        QTest::newRow("name line taken")
            << page("  object Label1: TcxLabel\n  end\n  object TcxLabel\n    Name = 'label1'\n  "
                    "end\n")
            << "EReadError: Error reading TcxLabel.Name: A component named label1 already exists";
        // An element with a name is called by that name in the message, in place of its class.
        QTest::newRow("named element in message")
            << page("  object Label7: TcxLabel\n    Left = 'x'\n  end\n")
            << "EReadError: Error reading Label7.Left: Invalid property value";
        // An event line may hold nil, as furtherPropertiesWrittenBack() uses it, but not the name
        // of a method.
        QTest::newRow("event naming a method")
            << page(kElementHead + "    OnClick = Label0Click\n  end\n")
            << "EReadError: Error reading TcxLabel.OnClick: Invalid property value";
        QTest::newRow("page event naming a method")
            << page("  BeforePrint = QuickRepBeforePrint\n")
            << "EReadError: Error reading Zalt_QuickRep.BeforePrint: Invalid property value";
        // 4294967296 is 2 to the power of 32. Cut to 32 bits it would become 0, so it has to be
        // refused before any narrowing.
        QTest::newRow("64-bit integer")
            << page("  Zoom = 4294967296\n")
            << "EReadError: Error reading Zalt_QuickRep.Zoom: Invalid property value";
        QTest::newRow("colour name not in the table")
            << page("  Frame.Color = clOrange\n")
            << "EReadError: Error reading Zalt_QuickRep.Frame.Color: Invalid property value";
        QTest::newRow("charset name not in the table")
            << page("  Font.Charset = KOI8_CHARSET\n")
            << "EReadError: Error reading Zalt_QuickRep.Font.Charset: Invalid property value";
        // Zoom is a plain number, so nothing can follow the dot. The path itself is at fault,
        // unlike in the next row, where Page can be entered but has no such property.
        QTest::newRow("path through a value")
            << page("  Zoom.Level = 1\n")
            << "EReadError: Error reading Zalt_QuickRep.Zoom.Level: Invalid property path";
        QTest::newRow("unknown nested name")
            << page("  Page.Margin = 1\n")
            << "EReadError: Error reading Zalt_QuickRep.Page.Margin: Property Margin does not "
               "exist";
        // Enumerations and Booleans are accepted by name only; 1 is refused here even though a
        // value with that number may exist.
        QTest::newRow("enumeration by number")
            << page("  Page.Orientation = 1\n")
            << "EReadError: Error reading Zalt_QuickRep.Page.Orientation: Invalid property value";
        QTest::newRow("Boolean by number")
            << page("  PrintIfEmpty = 1\n")
            << "EReadError: Error reading Zalt_QuickRep.PrintIfEmpty: Invalid property value";
        QTest::newRow("caption as number")
            << page(kElementHead + "    Caption = 12\n  end\n")
            << "EReadError: Error reading TcxLabel.Caption: Invalid property value";
        QTest::newRow("a nested object as a value")
            << page("  Frame = clRed\n")
            << "EReadError: Error reading Zalt_QuickRep.Frame: Invalid property value";
        // The list has the right shape but holds a string, and a string is not converted to a
        // number.
        QTest::newRow("page values as strings")
            << page("  Page.Values = (\n    '0')\n")
            << "EReadError: Error reading Zalt_QuickRep.Page.Values: Invalid property value";
        // The lower-case path is found, since the complaint is about the value and not about a
        // missing property; the message keeps the file's spelling.
        QTest::newRow("path as written in the message")
            << page("  page.papersize = B7\n")
            << "EReadError: Error reading Zalt_QuickRep.page.papersize: Invalid property value";
        // Syntax errors come from the parser, before any property is applied, and carry a line
        // number in place of a property path.
        QTest::newRow("syntax error") << crlf("objekt Zalt_QuickRep: TQuickRep\nend\n")
                                      << "EParserError: OBJECT expected on line 1";
    }

    void readFailures()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, failure);
        // The layout that a read returns is of no interest here; a read that succeeds gives "no
        // error" and fails the comparison.
        QCOMPARE(failureOf([&] { ReadLayout(text); }), failure);
    }

    // Onto an existing page, what was applied before an error stays: the page
    // lines and the complete elements, not the element being read.
    void failedReadKeepsWhatWasApplied()
    {
        const QByteArray element = kElementHead + "  end\n";
        // The orientation and two whole elements come first, then a third whose last line fails,
        // so there is something to keep and something to drop.
        const QByteArray text = page("  Page.Orientation = poLandscape\n" + element + element
            + kElementHead + "    Colour = clRed\n  end\n");
        PageLayout layout;
        QCOMPARE(failureOf([&] { ReadLayoutInto(text, layout); }),
            "EReadError: Error reading TcxLabel.Colour: Property Colour does not exist");
        // The third element is not added half read: it had its tag and position, yet the count
        // stays at two.
        QCOMPARE(layout.Elements.size(), size_t(2));
        QCOMPARE(layout.Page.Orientation(), TPrinterOrientation::poLandscape);

        // ReadLayout hands back a new layout, so the exception comes before the assignment and
        // this one stays as it was.
        PageLayout untouched;
        QVERIFY(failureOf([&] { untouched = ReadLayout(text); }) != "no error");
        QCOMPARE(untouched, PageLayout());
    }

    void paperSizeFromElsewhere()
    {
        const PageLayout letter
            = ReadLayout(page("  Page.PaperSize = Letter\n  Page.Values = (\n    0\n    2794\n    "
                              "0\n    2159\n    0\n    0\n    0)\n"));
        QCOMPARE(letter.Page.PaperSize(), TQRPaperSize::Letter);
        // 2159 tenths of a millimetre are 215.9 mm. The paper size keeps its own name when written
        // and does not turn into Custom.
        QCOMPARE(letter.Page.Width(), 215.9);
        QVERIFY(WriteLayout(letter).contains("  Page.PaperSize = Letter\r\n"));
    }

    // Width and Height change the page only while it is custom; Values comes
    // last in a written file and sets all seven.
    void pageLinesAppliedInFileOrder()
    {
        // Pixels turn into millimetres: 567 * 25.4 / 96 = 150.02 and 378 * 25.4 / 96 = 100.01. The
        // exact values are not whole, hence the rounding in the comparison.
        const PageLayout custom
            = ReadLayout(page("  Page.PaperSize = Custom\n  Width = 567\n  Height = 378\n"));
        QCOMPARE(qRound(custom.Page.Width()), 150);
        QCOMPARE(qRound(custom.Page.Length()), 100);
        // The page is A4 when the Width line is read, so 567 is ignored and the width stays at 210
        // mm.
        const PageLayout a4 = ReadLayout(page("  Width = 567\n  Page.PaperSize = A4\n"));
        QCOMPARE(a4.Page.Width(), 210.0);
        // The list sets a size that does not belong to A3, and the page still counts as A3
        // afterwards: the values do not change the paper size.
        const PageLayout margins
            = ReadLayout(page("  Page.PaperSize = A3\n  Page.Values = (\n    10\n    2000\n    "
                              "20\n    1500\n    30\n    40\n    50)\n"));
        QCOMPARE(margins.Page.Values(), (std::array<double, 7> { 10, 2000, 20, 1500, 30, 40, 50 }));
        QCOMPARE(margins.Page.PaperSize(), TQRPaperSize::A3);
    }

    void setsReadInAnyOrder()
    {
        const PageLayout read = ReadLayout(page(kElementHead
            + "    ParentFont = False\n    Style.Font.Style = [fsItalic, fsBold, fsNone]\n  "
              "end\n"));
        // fsNone adds nothing to the set, and it is gone when the set is written again.
        QCOMPARE(read.Elements.at(0).Font.Style, TFontData::fsBold | TFontData::fsItalic);
        QVERIFY(WriteLayout(read).contains("    Style.Font.Style = [fsBold, fsItalic]\r\n"));
    }

    void wideCaptionThroughCodePage_data()
    {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QString>("read");
        QTest::newRow("Cyrillic") << QByteArray("#1051#1080#1089#1090") << QStringLiteral("Лист");
        QTest::newRow("number sign") << QByteArray("#8470' 5'") << QStringLiteral("№ 5");
        // Character 20013 has no place in the code page and becomes a question mark, while the
        // letter before it is kept.
        QTest::newRow("outside the code page") << QByteArray("'A'#20013") << QStringLiteral("A?");
    }

    void wideCaptionThroughCodePage()
    {
        QFETCH(QByteArray, caption);
        QFETCH(QString, read);
        const PageLayout layout
            = ReadLayout(page(kElementHead + "    Caption = " + caption + "\n  end\n"));
        QCOMPARE(layout.Elements.at(0).Caption, read);
    }

    // Lines a file from elsewhere brings are written back at their place,
    // unless they hold the default.
    void furtherPropertiesWrittenBack()
    {
        // The lines stand in an unusual order on purpose of the checks below: the writer has its
        // own order. Frame.Width = 1, AfterPrint = nil and Enabled = True do not come back, and
        // neither does the element's Width.
        const QByteArray text = page(
            "  Tag = 5\n  Frame.Style = psDot\n  Frame.Width = 1\n  AfterPrint = nil\n  "
            "Bands.HasTitle = True\n"
            "  ReportTitle = 'Report'\n  Zoom = 150\n"
            "  object TcxLabel\n    Visible = False\n    Tag = 1\n    Left = 31\n    Top = 22\n    "
            "Enabled = True\n"
            "    Properties.Alignment.Horz = taCenter\n    StyleHot.LookAndFeel.Kind = lfFlat\n"
            "    OnClick = nil\n    Style.Font.Size = 12\n    Width = 300\n    Anchors = [akTop, "
            "akLeft, akRight]\n"
            "    Hint = 'h'\n  end\n");
        const QByteArray written = WriteLayout(ReadLayout(text));
        // Tag moves ahead of the position, and lines that the input did not have, such as the size
        // and the frame's sides, are filled in from the defaults.
        const QByteArray expectedPage
            = crlf("object Zalt_QuickRep: TQuickRep\n  Tag = 5\n  Left = 1\n  Top = 1\n  Width = "
                   "794\n  Height = 1123\n"
                   "  Frame.Color = clBlack\n  Frame.DrawTop = False\n  Frame.DrawBottom = False\n "
                   " Frame.DrawLeft = False\n"
                   "  Frame.DrawRight = False\n  Frame.Style = psDot\n  Bands.HasTitle = True\n");
        QVERIFY2(written.startsWith(expectedPage), written.constData());
        QVERIFY2(written.contains(crlf(
                     "  PrintIfEmpty = True\n  ReportTitle = 'Report'\n  ShowProgress = False\n")),
            written.constData());
        QVERIFY(written.contains("  Zoom = 150\r\n"));
        // Hint and Anchors move up to their fixed places, and the anchors are sorted. Size 12 is
        // written as height -16, since 12 * 96 / 72 = 16. The font line also made the font the
        // element's own: ParentFont = False appears, along with the rest of the font.
        const QByteArray expectedElement
            = crlf("  object TcxLabel\n    Tag = 1\n    Left = 31\n    Top = 22\n    Hint = 'h'\n"
                   "    Anchors = [akLeft, akTop, akRight]\n    ParentFont = False\n    "
                   "Properties.Alignment.Horz = taCenter\n"
                   "    Style.Font.Charset = DEFAULT_CHARSET\n    Style.Font.Color = clWindowText\n"
                   "    Style.Font.Height = -16\n    Style.Font.Name = 'Arial'\n    "
                   "Style.Font.Style = []\n"
                   "    StyleHot.LookAndFeel.Kind = lfFlat\n    Visible = False\n  end\nend\n");
        QVERIFY2(written.endsWith(expectedElement), written.constData());
    }

    void elementWithoutOwnFont()
    {
        const PageLayout read = ReadLayout(
            page("  Font.Name = 'Courier New'\n  Font.Size = 12\n" + kElementHead + "  end\n"));
        const LayoutElement& e = read.Elements.at(0);
        // With no font line the element follows the page, so its font shows the page's name and
        // height.
        QVERIFY(e.ParentFont);
        QCOMPARE(e.Font.Name, QStringLiteral("Courier New"));
        QCOMPARE(e.Font.Height, -16);
        const QByteArray written = WriteLayout(read);
        QVERIFY(written.contains("  Font.Height = -16\r\n"));
        // The element is written without font lines. Otherwise it would be fixed to a font of its
        // own after one save and would no longer follow the page.
        QVERIFY(written.endsWith(crlf(kElementHead + "  end\nend\n")));
    }

    void references_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("main window's table")
            << QByteArray("MainForm.Data_ClientDataSet")
            << QByteArray("  DataSet = MainForm.Data_ClientDataSet\r\n");
        // The short form is understood and written back with the form's name in front.
        QTest::newRow("table by its own name") << QByteArray(
            "Data_ClientDataSet") << QByteArray("  DataSet = MainForm.Data_ClientDataSet\r\n");
        QTest::newRow("nil") << QByteArray("nil") << QByteArray();
        // A reference that cannot be resolved is dropped without an error, so the result equals
        // that of nil.
        QTest::newRow("unknown component") << QByteArray("OtherForm.Table1") << QByteArray();
    }

    void references()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, written);
        // The empty expectation stands for a line that must be missing altogether.
        const QByteArray text = WriteLayout(ReadLayout(page("  DataSet = " + line + "\n")));
        if (written.isEmpty())
            QVERIFY(!text.contains("DataSet"));
        else
            QVERIFY(text.contains(written));
    }

    void elementReferenceStaysUnset()
    {
        // References on an element are accepted by the reader but not kept, whether they look like
        // a known form's component or not.
        const QByteArray written = WriteLayout(ReadLayout(page(kElementHead
            + "    PopupMenu = MainForm.PopupMenu1\n    FocusControl = Nowhere\n  end\n")));
        QVERIFY(!written.contains("PopupMenu"));
        QVERIFY(!written.contains("FocusControl"));
    }

    void shortExpressionListFilled()
    {
        // The list has four places. One expression leaves three to be filled with empty strings;
        // the row with five in readFailures_data() is the opposite case.
        const PageLayout read = ReadLayout(page("  Functions.DATA = (\n    '1')\n"));
        QVERIFY(WriteLayout(read).contains(
            crlf("  Functions.DATA = (\n    '1'\n    ''\n    ''\n    '')\n")));
    }

    void rootNameIgnored()
    {
        // Neither the name nor the class of the root is checked, and the writer puts its own
        // header in their place.
        const PageLayout read = ReadLayout(crlf("object Other: TForm\n  Zoom = 100\nend\n"));
        QVERIFY(WriteLayout(read).startsWith("object Zalt_QuickRep: TQuickRep\r\n"));
        // An error message still uses the root's name from the file, so it fits the text the user
        // has.
        QCOMPARE(failureOf([] { ReadLayout(crlf("object Other: TForm\n  Colour = 1\nend\n")); }),
            "EReadError: Error reading Other.Colour: Property Colour does not exist");
    }

    void namedAndPositionedElements()
    {
        // The file holds four objects but three elements: the last one, "inherited", only changes
        // Label2.
        const PageLayout read = ReadLayout(page(
            "  object TcxLabel\n    Tag = 1\n  end\n  object Label2: TcxLabel\n    Tag = 2\n  end\n"
            "  object TcxLabel [1]\n    Tag = 3\n  end\n  inherited Label2: TcxLabel\n    Left = "
            "9\n  end\n"));
        QCOMPARE(read.Elements.size(), size_t(3));
        // The position in brackets puts the third object ahead of the two read before it, so the
        // tags run 3, 1, 2 and Label2 ends up last.
        QCOMPARE(read.Elements[0].Tag, 3);
        QCOMPARE(read.Elements[2].Name, QStringLiteral("Label2"));
        QCOMPARE(read.Elements[2].Left, 9);
        // The name is kept in the header, and the object is written as an ordinary one, not as
        // "inherited".
        QVERIFY(WriteLayout(read).contains("  object Label2: TcxLabel\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestLayoutContents)
#include "test_layout_contents.moc"
