/*
 * Pins down the layout text format from both sides: what the parser accepts, refuses and builds,
 * and what bytes the writer produces. Table slots feed rows to the test slot of the same name;
 * small helpers wrap a bare value in a one-object document and turn the parsed value or the
 * exception into a string that can be compared. Round trips then join the two sides, parsing text,
 * writing the tree and parsing the result again. The number formatter, the Windows-1251 codec and
 * the colour and charset name tables are tested directly, without a document.
 */
#include "model/Exceptions.h"
#include "layout_files/LayoutTextParser.h"
#include "layout_files/LayoutTextWriter.h"
#include "layout_files/ValueNames.h"
#include "layout_files/Windows1251.h"
#include "tests/support/TestFiles.h"

#include <QTest>

// Lets a LayoutValue be stored in a QVariant, which the test table of writeValues needs for its
// value column. It has to stand outside the anonymous namespace and before the first use of the
// type as a column.
Q_DECLARE_METATYPE(LayoutValue)

namespace {

// A one-object document holding "X = <value>" on line 2.
QByteArray withValue(const QByteArray& value)
{
    return "object A: B\r\n  X = " + value + "\r\nend\r\n";
}

// Parses one value through a whole document, since the parser is entered only with a full object
// here. A parse error is not caught and fails the calling test.
LayoutValue parseValue(const QByteArray& value)
{
    const LayoutObject root = ParseLayoutText(withValue(value));
    // Guards front() against an empty vector, and also catches a value whose tail was read as a
    // second property.
    if (root.properties.size() != 1)
        throw std::runtime_error("expected one property");
    return root.properties.front().value;
}

// The message of whatever the parser throws, with the exception's kind.
QString parseFailure(const QByteArray& text)
{
    // Only the two exception kinds the parser is expected to throw are turned into text. Anything
    // else escapes and fails the test, so an unexpected type cannot pass as a message mismatch.
    try {
        ParseLayoutText(text);
    } catch (const EParserError& e) {
        return QStringLiteral("EParserError: ") + e.message();
    } catch (const EConvertError& e) {
        return QStringLiteral("EConvertError: ") + e.message();
    }
    return QStringLiteral("no error");
}

// Renders a value together with its kind, so that a right number or text of the wrong kind still
// fails the comparison. For instance 2147483648 must give "Int64 2147483648", not "Integer
// 2147483648".
QString describe(const LayoutValue& v)
{
    switch (v.kind) {
    case LayoutValue::Kind::Integer: return QStringLiteral("Integer %1").arg(v.integer);
    case LayoutValue::Kind::Int64: return QStringLiteral("Int64 %1").arg(v.integer);
    case LayoutValue::Kind::Float:
        // Seventeen significant digits tell any two doubles apart, so 1.5E-7 shows as
        // 1.4999999999999999e-07 in the expected strings. A missing suffix is the zero character
        // and is shown as a dash.
        return QStringLiteral("Float %1 %2").arg(v.floating, 0, 'g', 17).arg(v.suffix ? QChar::fromLatin1(v.suffix) : QChar('-'));
    case LayoutValue::Kind::Identifier: return QStringLiteral("Identifier %1").arg(v.text);
    case LayoutValue::Kind::String:
        // The wide flag is part of the description because the same text can come from quoted
        // bytes or from character codes.
        return QStringLiteral("String%1 [%2]").arg(v.wide ? QStringLiteral(" wide") : QString(), v.text);
    case LayoutValue::Kind::Set: return QStringLiteral("Set [%1]").arg(v.setItems.join(QLatin1Char('|')));
    case LayoutValue::Kind::List: {
        QStringList parts;
        for (const auto& item : v.list)
            parts << describe(item);
        return QStringLiteral("List (%1)").arg(parts.join(QStringLiteral("; ")));
    }
    // Gives the number of items only; their order numbers and properties are checked in
    // readStructure.
    case LayoutValue::Kind::Collection: return QStringLiteral("Collection of %1").arg(v.items.size());
    case LayoutValue::Kind::Binary: return QStringLiteral("Binary %1").arg(QString::fromLatin1(v.binary.toHex()));
    }
    // Reached only if kind holds a value outside the cases above. There is no default case, so a
    // compiler that warns about unhandled enumerators can point here when a kind is added.
    return {};
}

} // namespace

// Qt Test runs a slot ending in _data before the slot it is named after, then calls that slot once
// per row. A row added to a table is therefore a separate test case with its own name in the
// output.
class TestLayoutText : public QObject
{
    Q_OBJECT

private slots:
    void exampleRoundTrip()
    {
        const QByteArray text = TestFiles::FixtureBytes("example_a4.zif");
        // Stops here if the fixture could not be loaded, rather than failing later with a parser
        // message about empty text.
        QVERIFY(!text.isEmpty());
        const LayoutObject root = ParseLayoutText(text);
        QCOMPARE(root.name, QStringLiteral("Zalt_QuickRep"));
        QCOMPARE(root.className, QStringLiteral("TQuickRep"));
        QCOMPARE(root.line, 1);
        // The counts, indexes and line numbers below are tied to the contents of the fixture.
        // Editing it, even by adding a line, means adjusting them.
        QCOMPARE(root.properties.size(), size_t(32));
        QCOMPARE(root.properties[9].path, QStringLiteral("DataSet"));
        QCOMPARE(root.properties[9].value, LayoutValue::fromIdentifier(QStringLiteral("MainForm.Data_ClientDataSet")));
        QCOMPARE(root.properties[16].path, QStringLiteral("Functions.DATA"));
        QCOMPARE(root.properties[16].line, 22);
        // The value is a string of two quote characters, not an empty string.
        QCOMPARE(root.properties[16].value.list[2], LayoutValue::fromString(QStringLiteral("''")));
        QCOMPARE(root.properties[21].value.list[1], LayoutValue::fromInteger(2970));
        QCOMPARE(root.children.size(), size_t(1));
        const LayoutObject& label = root.children.front();
        // A header with a single word gives the class and leaves the name empty.
        QVERIFY(label.name.isEmpty());
        QCOMPARE(label.className, QStringLiteral("TcxLabel"));
        QCOMPARE(label.line, 49);
        // Quoted digits must stay a string; as an integer the leading zeros would be lost.
        QCOMPARE(label.properties[3].value, LayoutValue::fromString(QStringLiteral("000000")));
        QCOMPARE(label.properties[3].line, 53);

        // The comparison is on bytes, so indentation, line ends and the spelling of numbers all
        // have to be reproduced.
        QCOMPARE(WriteLayoutText(root), text);
    }

    void readErrors_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        auto row = [](const char* name, const QByteArray& text, const char* message) {
            QTest::newRow(name) << text << QString::fromUtf8(message);
        };
        const QByteArray head = "object A: B\r\n";
        row("empty text", "", "EParserError: OBJECT expected on line 1");
        row("starts with other word", "thing A: B\r\nend\r\n", "EParserError: OBJECT expected on line 1");
        row("starts with a string", "'object'", "EParserError: OBJECT expected on line 1");
        row("blank lines before junk", "\r\n\r\n1", "EParserError: OBJECT expected on line 3");
        row("no class name", "object\r\n", "EParserError: Identifier expected on line 2");
        row("no class after colon", "object A: 5\r\nend\r\n", "EParserError: Identifier expected on line 1");
        row("cut after header", head, "EParserError: Identifier expected on line 2");
        row("cut after property line", head + "  Left = 1\r\n", "EParserError: Identifier expected on line 3");
        row("cut inside property line", head + "  Left = 1", "EParserError: Identifier expected on line 2");
        // Once a child has been read, a property may no longer follow, only another child or the
        // end. This is why the message asks for OBJECT here but for an identifier in the rows
        // before.
        row("cut after element end",
            head + "  Left = 1\r\n  object TcxLabel\r\n    Tag = 1\r\n  end\r\n",
            "EParserError: OBJECT expected on line 6");
        row("cut after element end without line end",
            head + "  object TcxLabel\r\n  end", "EParserError: OBJECT expected on line 3");
        row("property after child", head + "  object C\r\n  end\r\n  Left = 1\r\nend\r\n",
            "EParserError: OBJECT expected on line 4");
        row("missing equals", head + "  Left 1\r\nend\r\n", "EParserError: ''='' expected on line 2");
        row("equals on next line", head + "  Left\r\n\r\n  1\r\nend\r\n", "EParserError: ''='' expected on line 4");
        row("path ends with dot", head + "  Frame. = 1\r\nend\r\n", "EParserError: Identifier expected on line 2");
        row("property name is a number", head + "  5 = 1\r\nend\r\n", "EParserError: Identifier expected on line 2");
        row("unclosed string", head + "  Caption = 'abc\r\nend\r\n", "EParserError: Invalid string constant on line 2");
        row("unclosed after code", head + "  Caption = #65'abc\r\nend\r\n", "EParserError: Invalid string constant on line 2");
        row("unclosed at end of text", head + "  Caption = 'abc", "EParserError: Invalid string constant on line 2");
        // After a plus the next token may be on another line, and the error names the line of that
        // token.
        row("plus without string", head + "  Caption = 'a' +\r\n    5\r\nend\r\n", "EParserError: String expected on line 3");
        row("plus at end", head + "  Caption = 'a' +", "EParserError: String expected on line 2");
        row("position not a number", "object A: B [x]\r\nend\r\n", "EParserError: Number expected on line 1");
        row("position a float", "object A: B [1.5]\r\nend\r\n", "EParserError: Number expected on line 1");
        row("position unclosed", "object A: B [1 x\r\nend\r\n", "EParserError: '']'' expected on line 1");
        row("set without comma", withValue("[a b]"), "EParserError: '','' expected on line 2");
        row("set cut off after name", head + "  X = [a\r\n", "EParserError: '','' expected on line 3");
        row("equals replaced by colon", head + "  Left: 1\r\nend\r\n", "EParserError: ''='' expected on line 2");
        row("set with number", withValue("[a, 1]"), "EParserError: Identifier expected on line 2");
        row("set trailing comma", withValue("[a,]"), "EParserError: Identifier expected on line 2");
        // List items are separated by blank space alone; a comma belongs to sets.
        row("comma in list", withValue("(1, 2)"), "EParserError: Invalid property value on line 2");
        row("list cut off", head + "  X = (\r\n    1\r\n", "EParserError: Invalid property value on line 4");
        row("value is comma", withValue(","), "EParserError: Invalid property value on line 2");
        // A minus sign may begin a number but a plus sign may not, as it is reserved for joining
        // strings.
        row("value is plus", withValue("+5"), "EParserError: Invalid property value on line 2");
        row("value missing at end", head + "  X =", "EParserError: Invalid property value on line 2");
        row("reference ends with dot", withValue("MainForm."), "EParserError: Identifier expected on line 2");
        row("collection without item", withValue("<\r\n    thing\r\n    end>"), "EParserError: item expected on line 3");
        row("collection item order float", withValue("<item [2.5] end>"), "EParserError: Number expected on line 2");
        row("collection item order unclosed", withValue("<item [2 end>"), "EParserError: '']'' expected on line 2");
        row("collection cut off", head + "  X = <\r\n    item\r\n", "EParserError: Identifier expected on line 4");
        row("binary bad digit", withValue("{0G}"), "EParserError: Invalid binary value on line 2");
        row("binary odd digits", withValue("{ABC}"), "EParserError: Invalid binary value on line 2");
        // White space may separate bytes, but the two digits of one byte must touch. Compare the
        // accepted "{0a 0B" value in readValues_data.
        row("binary space inside pair", withValue("{A B}"), "EParserError: Invalid binary value on line 2");
        row("binary bad on later line", withValue("{AB\r\n    CD\r\n    E}"), "EParserError: Invalid binary value on line 4");
        row("binary unclosed", head + "  X = {AB\r\n", "EParserError: Invalid binary value on line 3");
        row("line too long", head + "  Caption = '" + QByteArray(5000, 'x') + "'\r\nend\r\n",
            "EParserError: Line too long on line 2");
        // The ten bytes taken off are six for the indent, name and equals sign, two quotes and the
        // CR LF. The line is thus 4097 bytes in all, one more than the longest line that
        // readAccepts takes.
        row("line of 4097 bytes with its CR LF", head + "  X = '" + QByteArray(4097 - 10, 'x') + "'\r\nend\r\n",
            "EParserError: Line too long on line 2");
        // The object is complete within the first 15 bytes, yet the text is refused because the
        // line holding it is too long. Spaces alone are enough to exceed the limit.
        row("text of 4097 bytes without line feed",
            QByteArray("object A: B end").leftJustified(4097, ' '), "EParserError: Line too long on line 1");
        // The zero byte is added as a QByteArray because a C string literal would be cut off at
        // it. The parser treats it as the end of the text and so does not see the closing word
        // behind it.
        row("zero byte ends the text", head + "  Left = 1\r\n" + QByteArray(1, '\0') + "end\r\n",
            "EParserError: Identifier expected on line 3");
        // A lone sign is accepted as the start of a number and fails only when converted, so it
        // raises EConvertError where bad syntax raises EParserError.
        row("lone minus", withValue("-"), "EConvertError: '-' is not a valid integer value");
        row("lone dollar", withValue("$"), "EConvertError: '$' is not a valid integer value");
        row("integer beyond 64 bits", withValue("99999999999999999999"),
            "EConvertError: '99999999999999999999' is not a valid integer value");
        // The digits are not wrapped to -1. The value is 2^64 - 1, which is above the signed
        // 64-bit maximum of 2^63 - 1.
        row("hex beyond 64 bits", withValue("$FFFFFFFFFFFFFFFF"),
            "EConvertError: '$FFFFFFFFFFFFFFFF' is not a valid integer value");
        row("two points", withValue("1.2.3"), "EConvertError: '1.2.3' is not a valid floating point value");
        row("exponent without digits", withValue("1e"), "EConvertError: '1e' is not a valid floating point value");
        // Digits, signs and points are gathered into one token first, so the whole of 1-2 appears
        // in the message.
        row("sign inside", withValue("1-2"), "EConvertError: '1-2' is not a valid floating point value");
        row("float too large", withValue("1e999"), "EConvertError: '1e999' is not a valid floating point value");
        row("bad position number", "object A: B [-]\r\nend\r\n", "EConvertError: '-' is not a valid integer value");
        // One hundred open lists are refused while readAccepts takes 99. Both depths are written
        // as plain numbers, unlike the object rows, which follow kMaxLayoutNesting.
        row("lists nested too deep", withValue(QByteArray(100, '(') + QByteArray(100, ')')),
            "EParserError: Invalid property value on line 2");
        // One header per line, one more than the limit. No closing lines are needed because the
        // parser has to stop at the header that goes too deep.
        QByteArray deepObjects;
        for (int i = 0; i < kMaxLayoutNesting + 1; ++i)
            deepObjects += "object C\r\n";
        // The header that goes too deep is on line kMaxLayoutNesting + 1, so the 101 in the
        // message has to change along with that constant.
        row("objects nested too deep", deepObjects, "EParserError: OBJECT expected on line 101");
    }

    void readErrors()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QCOMPARE(parseFailure(text), message);
    }

    void readAccepts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("keywords in capitals") << QByteArray("OBJECT A: B\r\n  X = 1\r\nEND\r\n");
        QTest::newRow("keywords mixed case") << QByteArray("Object A: B\r\n  Object C\r\n  End\r\nEnd\r\n");
        // Line breaks carry no meaning between tokens; a property ends where its value ends.
        QTest::newRow("no line ends") << QByteArray("object A: B X=1 Y = 'a' end");
        // Neither the open quote nor the 9000-byte line is an error, because reading stops at the
        // end of the root object.
        QTest::newRow("anything after the root end") << QByteArray("object A: B\r\nend\r\n'unclosed\r\n" + QByteArray(9000, 'x'));
        QTest::newRow("zero byte after root end") << QByteArray("object A: B\r\nend" + QByteArray(1, '\0') + "@@@");
        // The longest accepted input of this shape; one more space gives the error row of 4097
        // bytes.
        QTest::newRow("4096 bytes without line feed") << QByteArray("object A: B end").leftJustified(4096, ' ');
        QTest::newRow("line of 4096 bytes with its CR LF")
            << QByteArray("object A: B\r\n  X = '" + QByteArray(4096 - 10, 'x') + "'\r\nend\r\n");
        QTest::newRow("spaces around path dots") << QByteArray("object A: B\r\n  Frame . Color = 1\r\nend\r\n");
        // Control characters count as blank space. The literal is split because A and e are
        // hexadecimal digits and would otherwise be taken into the escapes before them.
        QTest::newRow("control characters separate") << QByteArray("object\x01" "A:\tB\x1f" "end");
        QTest::newRow("lists nested to the limit") << withValue(QByteArray(99, '(') + QByteArray(99, ')'));
        // Builds exactly as many nested objects as are allowed and closes them all, so this row
        // fails if the limit is off by one.
        QByteArray deepObjects;
        for (int i = 0; i < kMaxLayoutNesting; ++i)
            deepObjects += "object C\r\n";
        for (int i = 0; i < kMaxLayoutNesting; ++i)
            deepObjects += "end\r\n";
        QTest::newRow("objects nested to the limit") << deepObjects;
    }

    void readAccepts()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(parseFailure(text), QStringLiteral("no error"));
    }

    void readValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const QByteArray& value, const QString& expected) {
            QTest::newRow(name) << value << expected;
        };
        row("decimal", "-13", QStringLiteral("Integer -13"));
        row("hexadecimal", "$FF", QStringLiteral("Integer 255"));
        row("hexadecimal lower case", "$ff", QStringLiteral("Integer 255"));
        row("32-bit edge", "2147483647", QStringLiteral("Integer 2147483647"));
        row("32-bit low edge", "-2147483648", QStringLiteral("Integer -2147483648"));
        // One past the 32-bit maximum changes the kind to Int64 instead of wrapping to a negative
        // number.
        row("beyond 32 bits", "2147483648", QStringLiteral("Int64 2147483648"));
        // Hexadecimal follows the same rule: $80000008 is the positive number 2147483656, not a
        // negative 32-bit one.
        row("hex beyond 32 bits", "$80000008", QStringLiteral("Int64 2147483656"));
        row("64-bit low edge", "-9223372036854775808", QStringLiteral("Int64 -9223372036854775808"));
        row("float", "35.5", QStringLiteral("Float 35.5 -"));
        row("float exponent", "1.5E-7", QStringLiteral("Float 1.4999999999999999e-07 -"));
        row("float exponent plus", "1e+20", QStringLiteral("Float 1e+20 -"));
        row("single", "1.5s", QStringLiteral("Float 1.5 s"));
        row("date", "45000d", QStringLiteral("Float 45000 d"));
        // The number before the c is divided by 10000, so 12345 means 1.2345. The expected digits
        // are that double printed to 17 places.
        row("currency in ten-thousandths", "12345c", QStringLiteral("Float 1.2344999999999999 c"));
        row("identifier", "poPortrait", QStringLiteral("Identifier poPortrait"));
        // The words true, false, nil and null are matched in any case and stored in one fixed
        // spelling, so later code can compare them exactly.
        row("true any case", "tRUE", QStringLiteral("Identifier True"));
        row("false", "FALSE", QStringLiteral("Identifier False"));
        row("nil", "NIL", QStringLiteral("Identifier nil"));
        row("null", "null", QStringLiteral("Identifier Null"));
        row("reference", "MainForm.Data_ClientDataSet", QStringLiteral("Identifier MainForm.Data_ClientDataSet"));
        // Quoted parts and codes that touch form one string without a plus; code 39 is the quote
        // character.
        row("quote inside", "'it'#39's'", QStringLiteral("String [it's]"));
        row("doubled quote", "'it''s'", QStringLiteral("String [it's]"));
        row("tab code", "'a'#9'b'", QStringLiteral("String [a\tb]"));
        row("cyrillic codes", "#1051#1080#1089#1090", QStringLiteral("String wide [Лист]"));
        row("number sign", "#8470' 5'", QStringLiteral("String wide [№ 5]"));
        // With no wide code in the string, quoted bytes are decoded as Windows-1251: C0, E1 and B9
        // become two Cyrillic letters and the number sign.
        row("8-bit byte in 1251", "'\xC0\xE1\xB9'", QStringLiteral("String [Аб№]"));
        row("code below 128 stays 8-bit", "'\xC0'#65", QStringLiteral("String [АA]"));
        // One wide code changes how the entire string is read. Byte C0 is then the Latin-1 letter
        // with code 192 instead of the Cyrillic letter it gives in the row above.
        row("wide makes quoted bytes Latin-1", "'\xC0'#1040", QStringLiteral("String wide [ÀА]"));
        row("code 192 is wide", "#192", QStringLiteral("String wide [À]"));
        // 65601 - 65536 = 65, the letter A. The string is still wide, so the flag comes from the
        // number as written and not from the reduced code.
        row("code modulo 65536", "#65601", QStringLiteral("String wide [A]"));
        row("leading zeros", "#0000065", QStringLiteral("String [A]"));
        row("empty", "''", QStringLiteral("String []"));
        row("two quotes", "#39#39", QStringLiteral("String ['']"));
        // A plus joins parts whether or not there are spaces or a line break around it.
        row("joined", "'ab' +\r\n    'cd'+'e'", QStringLiteral("String [abcde]"));
        row("joined with wide", "'a' + #1040", QStringLiteral("String wide [aА]"));
        row("set", "[fsItalic, fsBold]", QStringLiteral("Set [fsItalic|fsBold]"));
        row("set spacing", "[ a ,b\r\n ]", QStringLiteral("Set [a|b]"));
        row("empty set", "[]", QStringLiteral("Set []"));
        // Items of different kinds can share a list, and a list can hold lists, including empty
        // ones.
        row("list", "(\r\n    1\r\n    'a' 2.5 (x)\r\n    ())", QStringLiteral("List (Integer 1; String [a]; Float 2.5 -; List (Identifier x); List ())"));
        row("collection", "<\r\n    item\r\n      X = 1\r\n    end\r\n    ITEM [3]\r\n    END>", QStringLiteral("Collection of 2"));
        row("empty collection", "<>", QStringLiteral("Collection of 0"));
        // Digits are taken in either case, and spaces or line breaks are allowed between complete
        // bytes.
        row("binary", "{0a 0B\r\n    ff}", QStringLiteral("Binary 0a0bff"));
        row("empty binary", "{}", QStringLiteral("Binary "));
    }

    void readValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QCOMPARE(describe(parseValue(value)), expected);
    }

    void readStructure()
    {
        // The line numbers checked below are positions in this text, so inserting a line here
        // shifts them.
        const QByteArray text = "inherited Page: TPage [2]\r\n"
                                "  Frame . Color = 1\r\n"
                                "  Items = <\r\n"
                                "    item [7]\r\n"
                                "      Name = 'x'\r\n"
                                "    end>\r\n"
                                "  inline TcxLabel [-1]\r\n"
                                "  end\r\n"
                                "  object Named: TcxLabel\r\n"
                                "    Tag = 2\r\n"
                                "  end\r\n"
                                "end\r\n";
        const LayoutObject root = ParseLayoutText(text);
        QCOMPARE(root.header, LayoutObject::Header::Inherited);
        QCOMPARE(root.name, QStringLiteral("Page"));
        QCOMPARE(root.position, std::optional<qint64>(2));
        // The blanks around the dot are dropped, leaving one joined path.
        QCOMPARE(root.properties[0].path, QStringLiteral("Frame.Color"));
        QCOMPARE(root.properties[1].line, 3);
        const LayoutValue& items = root.properties[1].value;
        QCOMPARE(items.items.size(), size_t(1));
        QCOMPARE(items.items[0].order, std::optional<qint64>(7));
        // Line numbers inside a collection item count from the start of the document, not from the
        // item.
        QCOMPARE(items.items[0].properties[0].line, 5);
        QCOMPARE(root.children[0].header, LayoutObject::Header::Inline);
        QVERIFY(root.children[0].name.isEmpty());
        // The optional tells a position that was written, even a negative one, from a header
        // without brackets.
        QCOMPARE(root.children[0].position, std::optional<qint64>(-1));
        QCOMPARE(root.children[0].line, 7);
        QCOMPARE(root.children[1].name, QStringLiteral("Named"));
        QCOMPARE(root.children[1].properties[0].line, 10);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        // For text that is already in the writer's own form, where input and output are the same
        // bytes.
        auto same = [](const char* name, const QByteArray& text) { QTest::newRow(name) << text << text; };
        same("headers with kinds and positions",
             "inherited Page: TPage [2]\r\n  inline TcxLabel [-1]\r\n  end\r\n  object Named: TcxLabel\r\n  end\r\nend\r\n");
        same("collection",
             withValue("<\r\n    item\r\n      X = 1\r\n      L = (\r\n        1)\r\n    end\r\n    item [3]\r\n    end>"));
        same("binary on one line", withValue("{000102FF}"));
        // Sixty-four digits are 32 bytes, the most the writer puts on one line. This value has 32
        // + 32 + 1 = 65 bytes and needs three lines.
        same("binary over lines",
             withValue("{\r\n    " + QByteArray(64, 'A') + "\r\n    " + QByteArray(64, 'B') + "\r\n    0C}"));
        // Exactly 32 bytes already move to a line of their own, although nothing is left over for
        // a second one.
        same("binary of 32 bytes", withValue("{\r\n    " + QByteArray(64, 'A') + "}"));
        same("nested lists", withValue("(\r\n    (\r\n      1\r\n      2)\r\n    ()\r\n    'x')"));
        // Inside a list the continued part is indented one step deeper than the item, which keeps
        // it apart from the next item.
        same("long string in list",
             withValue("(\r\n    '" + QByteArray(64, 'a') + "' +\r\n      'b')"));
        same("floats with suffix", withValue("(\r\n    1.5s\r\n    45000.25d\r\n    12345c\r\n    1E20)"));
        same("int64", withValue("-9223372036854775808"));
        // Keyword case, hexadecimal, trailing zeros and joined strings are not kept: $FF becomes
        // 255, 1.50 becomes 1.5 and 'a' + #66 becomes 'aB'.
        QTest::newRow("spelling normalised")
            << QByteArray("OBJECT a: b\r\nx = $FF y=true z = 1.50 s = 'a' + #66\r\nEND\r\n")
            << QByteArray("object a: b\r\n  x = 255\r\n  y = True\r\n  z = 1.5\r\n  s = 'aB'\r\nend\r\n");
        QTest::newRow("binary lower case") << withValue("{0a bc}") << withValue("{0ABC}");
        // Byte C0 decodes to the character with code 1040, and the writer puts characters beyond
        // ASCII out as codes.
        QTest::newRow("8-bit string as codes") << withValue("'\xC0'") << withValue("#1040");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        const LayoutObject tree = ParseLayoutText(text);
        QCOMPARE(WriteLayoutText(tree), written);
        // The trees must match although the texts may differ. The row with rearranged lines and
        // the row with an 8-bit string pass only if the comparison leaves out line numbers and the
        // wide flag.
        QCOMPARE(ParseLayoutText(written), tree);
    }

    void writeValues_data()
    {
        QTest::addColumn<LayoutValue>("value");
        QTest::addColumn<QByteArray>("written");
        auto row = [](const char* name, const LayoutValue& value, const QByteArray& written) {
            QTest::newRow(name) << value << written;
        };
        auto str = [](const QString& s) { return LayoutValue::fromString(s); };
        const QByteArray a64(64, 'a');
        // Digits that repeat in order make a character lost or doubled at the cut visible, which a
        // run of one letter would show only by its length.
        QByteArray digits;
        for (int i = 0; i < 100; ++i)
            digits += char('0' + i % 10);
        row("plain string", str(QStringLiteral("000000")), "'000000'");
        // The writer uses code 39 for a quote inside a string; the reader also takes the doubled
        // form.
        row("quote", str(QStringLiteral("it's")), "'it'#39's'");
        row("tab", str(QStringLiteral("a\tb")), "'a'#9'b'");
        row("cyrillic", str(QStringLiteral("Лист")), "#1051#1080#1089#1090");
        row("number sign", str(QStringLiteral("№ 5")), "#8470' 5'");
        // Code 127 stays between quotes as a raw byte, while 233 is written as a code.
        row("del and latin-1", str(QStringLiteral("\x7F\u00E9")), "'\x7F'#233");
        row("empty string", str(QString()), "''");
        // Sixty-four characters still fit beside the equals sign. One more, as in the next row,
        // moves the entire string to new lines.
        row("64 characters", str(QString::fromLatin1(a64)), "'" + a64 + "'");
        row("65 characters", str(QString::fromLatin1(a64 + "b")),
            "\r\n    '" + a64 + "' +\r\n    'b'");
        row("100 digits", str(QString::fromLatin1(digits)),
            "\r\n    '" + digits.left(64) + "' +\r\n    '" + digits.mid(64) + "'");
        // The cut counts characters of the value and not bytes of the output: 64 codes of five
        // bytes each share the first line and the 65th goes to the next.
        row("codes count as one character", str(QString(65, QChar(0x410))),
            "\r\n    " + QByteArray("#1040").repeated(64) + " +\r\n    #1040");
        // The tab counts as one of the 64, so 63 letters join it on the first line and one is
        // left.
        row("mixed run cut at 64", str(QStringLiteral("\t") + QString::fromLatin1(a64)),
            "\r\n    #9'" + a64.left(63) + "' +\r\n    'a'");
        row("integer", LayoutValue::fromInteger(-13), "-13");
        // The factory is given 2^32, a number beyond 32 bits, which must be written in full.
        row("int64", LayoutValue::fromInteger(4294967296LL), "4294967296");
        // A whole number is written without a decimal point, so its float kind cannot be seen in
        // the text.
        row("whole float", LayoutValue::fromFloat(2970), "2970");
        row("float", LayoutValue::fromFloat(35.5), "35.5");
        row("big float", LayoutValue::fromFloat(1e20), "1E20");
        row("small float", LayoutValue::fromFloat(1.5e-7), "1.5E-7");
        // The reverse of reading: 1.2345 is multiplied by 10000 and written as a whole number.
        row("currency", LayoutValue::fromFloat(1.2345, 'c'), "12345c");
        row("identifier", LayoutValue::fromIdentifier(QStringLiteral("clBlack")), "clBlack");
        // The names are not sorted, so the order of the items affects the written bytes.
        row("set in given order", LayoutValue::fromSet({QStringLiteral("fsBold"), QStringLiteral("fsItalic")}),
            "[fsBold, fsItalic]");
        row("empty set", LayoutValue::fromSet({}), "[]");
        row("empty list", LayoutValue::fromList({}), "()");
        row("list", LayoutValue::fromList({LayoutValue::fromFloat(0), LayoutValue::fromFloat(2970)}),
            "(\r\n    0\r\n    2970)");
        row("empty collection", LayoutValue::fromCollection({}), "<>");
        row("short binary", LayoutValue::fromBinary(QByteArray::fromHex("00ab10")), "{00AB10}");
        row("empty binary", LayoutValue::fromBinary({}), "{}");
        // The first 32 bytes fill one line and the last byte gets its own.
        row("binary of 33 bytes", LayoutValue::fromBinary(QByteArray(33, '\xfe')),
            "{\r\n    " + QByteArray("FE").repeated(32) + "\r\n    FE}");
    }

    void writeValues()
    {
        QFETCH(LayoutValue, value);
        QFETCH(QByteArray, written);
        LayoutObject root;
        root.name = QStringLiteral("A");
        root.className = QStringLiteral("B");
        // The names A, B and X have to match those in withValue, which supplies the expected
        // document. The zero stands where the parser would put a line number.
        root.properties.push_back(LayoutProperty{QStringLiteral("X"), value, 0});
        QCOMPARE(WriteLayoutText(root), withValue(written));
        // Reading it back writes the same text (a whole float reads back as an integer).
        QCOMPARE(WriteLayoutText(ParseLayoutText(withValue(written))), withValue(written));
    }

    void formatFloat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, double value, const char* text) {
            QTest::newRow(name) << value << QString::fromLatin1(text);
        };
        row("zero", 0.0, "0");
        // The sign of a negative zero is dropped, so both zeros are written alike.
        row("negative zero", -0.0, "0");
        row("whole", 2970.0, "2970");
        row("negative fraction", -13.25, "-13.25");
        // Results are rounded to 15 significant digits, which is why two thirds ends in 7 in the
        // next row.
        row("third", 1.0 / 3.0, "0.333333333333333");
        row("two thirds", 2.0 / 3.0, "0.666666666666667");
        row("tenth", 0.1, "0.1");
        row("15 integer digits", 123456789012345.0, "123456789012345");
        // Sixteen digits before the point no longer fit, so the number is rounded to 15 digits and
        // written with an exponent.
        row("16 integer digits", 1234567890123456.0, "1.23456789012346E15");
        // Rounding to 15 digits carries into a 16th place. The choice of form therefore has to be
        // made after rounding, giving 1E15 and not a row of zeros.
        row("rounds up into exponent form", 999999999999999.9, "1E15");
        row("1E20", 1e20, "1E20");
        row("negative 1E20", -1e20, "-1E20");
        // The smallest size still written out in full; 0.0000099 in the next row is just below it
        // and gets an exponent.
        row("smallest fixed", 0.00001, "0.00001");
        row("below 0.00001", 0.0000099, "9.9E-6");
        row("1.5E-7", 1.5e-7, "1.5E-7");
        row("tiny", 1e-300, "1E-300");
    }

    void formatFloat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatLayoutFloat(value), text);
    }

    void manyValuesAreRefused()
    {
        // One set name more than the reader keeps; lines stay inside the window.
        QByteArray set = "[";
        // A line break follows each thousandth name, so a line takes about 2000 bytes and stays
        // below the 4096-byte limit. Otherwise the line length error would come first.
        for (long i = 0; i < kMaxLayoutValues; ++i)
            set += (i % 1000 == 999) ? "a,\n" : "a,";
        set += "a]";
        QCOMPARE(parseFailure(withValue(set)), QStringLiteral("EParserError: Invalid property value on line 1001"));
    }

    void windows1251()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = DecodeWindows1251(all);
        QCOMPARE(text.size(), 256);
        // Encoding has to undo decoding for all 256 bytes, including 0x98, which the code page
        // leaves unassigned. No two bytes may therefore decode to the same character.
        QCOMPARE(EncodeWindows1251(text), all);
        QCOMPARE(text.at(0xC0), QChar(0x410));
        QCOMPARE(text.at(0xFF), QChar(0x44F));
        QCOMPARE(text.at(0xA8), QChar(0x401));
        QCOMPARE(text.at(0xB9), QChar(0x2116));
        QCOMPARE(text.at(0x88), QChar(0x20AC));
        // The accented letter and the Chinese character are absent from the code page and become
        // one question mark each. The literal is split because the 5 would otherwise join the
        // escape before it.
        QCOMPARE(EncodeWindows1251(QStringLiteral("Лист №5 \u00E9\u4E00")), QByteArray("\xCB\xE8\xF1\xF2 \xB9" "5 ??"));
    }

    void colorNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::newRow("black") << "clBlack" << 0x000000;
        // Red is in the lowest byte and blue in the highest of the three, so pure red is 0x0000FF
        // and navy is 0x800000.
        QTest::newRow("red") << "clRed" << 0x0000FF;
        QTest::newRow("navy") << "clNavy" << 0x800000;
        QTest::newRow("medium gray") << "clMedGray" << 0xA4A0A0;
        // System colours have the top bit set and an index in the low byte. The cast turns the
        // unsigned literal into the negative int that the column stores.
        QTest::newRow("scroll bar") << "clScrollBar" << int(0x80000000u);
        QTest::newRow("window text") << "clWindowText" << int(0x80000008u);
        QTest::newRow("info background") << "clInfoBk" << int(0x80000018u);
        // The index is 0x1A, or 26; colorAndCharsetTables checks that 0x19, or 25, has no name.
        QTest::newRow("hot light skips 25") << "clHotLight" << int(0x8000001Au);
        QTest::newRow("menu bar") << "clMenuBar" << int(0x8000001Eu);
        QTest::newRow("none") << "clNone" << 0x1FFFFFFF;
        QTest::newRow("default") << "clDefault" << 0x20000000;
    }

    void colorNames()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QCOMPARE(ColorFromIdent(name), std::optional<TColor>(value));
        // Names are found in any case, while the lookup by value returns the one fixed spelling.
        QCOMPARE(ColorFromIdent(name.toUpper()), std::optional<TColor>(value));
        QCOMPARE(ColorToIdent(value), name);
    }

    void colorAndCharsetTables()
    {
        // Counts how many of 54 probed values have a name: the 22 listed here and system indexes 0
        // to 31. This catches an entry missing from the table that the rows of colorNames do not
        // cover.
        int named = 0;
        for (qint64 v : {0x000000LL, 0x000080LL, 0x008000LL, 0x008080LL, 0x800000LL, 0x800080LL, 0x808000LL,
                         0x808080LL, 0xC0C0C0LL, 0x0000FFLL, 0x00FF00LL, 0x00FFFFLL, 0xFF0000LL, 0xFF00FFLL,
                         0xFFFF00LL, 0xFFFFFFLL, 0xC0DCC0LL, 0xF0CAA6LL, 0xF0FBFFLL, 0xA4A0A0LL, 0x1FFFFFFFLL,
                         0x20000000LL})
            named += ColorToIdent(TColor(v)).isEmpty() ? 0 : 1;
        for (int i = 0; i <= 31; ++i)
            named += ColorToIdent(TColor(0x80000000u | quint32(i))).isEmpty() ? 0 : 1;
        // Two of the 54 probes must stay without a name, and index 25, checked next, is one of
        // them.
        QCOMPARE(named, 52);
        QVERIFY(ColorToIdent(TColor(0x80000019u)).isEmpty());
        QVERIFY(ColorToIdent(0x123456).isEmpty());
        // An unknown name gives an empty optional, which cannot be confused with black, whose
        // value is 0.
        QCOMPARE(ColorFromIdent(QStringLiteral("clBlue2")), std::nullopt);

        // Charset names are matched without regard to case, like colour names.
        QCOMPARE(CharsetFromIdent(QStringLiteral("default_charset")), std::optional<int>(1));
        QCOMPARE(CharsetFromIdent(QStringLiteral("RUSSIAN_CHARSET")), std::optional<int>(204));
        QCOMPARE(CharsetFromIdent(QStringLiteral("OEM_CHARSET")), std::optional<int>(255));
        QCOMPARE(CharsetFromIdent(QStringLiteral("KOI8_CHARSET")), std::nullopt);
        QCOMPARE(CharsetToIdent(77), QStringLiteral("MAC_CHARSET"));
        QCOMPARE(CharsetToIdent(238), QStringLiteral("EASTEUROPE_CHARSET"));
        // A number without a charset name gives an empty string, not a default name.
        QVERIFY(CharsetToIdent(3).isEmpty());
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The include after it brings in
// the moc output for the class, which is necessary because the class is declared in a source file.
QTEST_GUILESS_MAIN(TestLayoutText)
#include "test_layout_text.moc"
