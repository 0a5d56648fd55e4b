/*
 * Pins down how text is read as a 32-bit integer and how a number in text form is counted up.
 * reads() sends each text through both TryStrToInt(), which reports failure by an empty result,
 * and StrToInt(), which throws EConvertError. The CountUp() tests build on the same reading rules
 * and add the form of the result and the failure at the top of the range.
 */
#include "model/Exceptions.h"
#include "printing/CountUp.h"
#include "printing/IntegerText.h"

#include <QtTest>

class TestIntegerText : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        // Leading zeros do not make the number octal.
        QTest::newRow("digits") << "000123" << true << 123;
        QTest::newRow("leading blanks") << "   7" << true << 7;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("minus") << "-3" << true << -3;
        QTest::newRow("blank then sign") << " -3" << true << -3;
        QTest::newRow("dollar hex") << "$FF" << true << 255;
        QTest::newRow("dollar hex lower") << "$ff" << true << 255;
        QTest::newRow("x hex") << "x10" << true << 16;
        QTest::newRow("X hex") << "X1a" << true << 26;
        QTest::newRow("0x hex") << "0x10" << true << 16;
        QTest::newRow("0X hex") << "0X10" << true << 16;
        QTest::newRow("signed hex") << "-$10" << true << -16;
        QTest::newRow("plus 0x") << "+0x7fffffff" << true << 2147483647;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // The literal 2147483648 does not fit an int, so writing the minimum directly would give a
        // wider type than the column holds.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        // The sign counts in the range check: this magnitude is accepted with a minus and refused
        // without one, as "$80000000" below shows.
        QTest::newRow("smallest hex") << "-$80000000" << true << int(-2147483647 - 1);
        QTest::newRow("many leading zeros") << "00000000000000000001" << true << 1;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("minus zero") << "-0" << true << 0;

        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        // Blanks are allowed in front but not behind, and a tab does not count as a blank.
        QTest::newRow("trailing blank") << "7 " << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("two signs") << "+-5" << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
        QTest::newRow("dollar only") << "$" << false << 0;
        QTest::newRow("0x only") << "0x" << false << 0;
        QTest::newRow("hex digits without prefix") << "FF" << false << 0;
        QTest::newRow("sign after prefix") << "$-5" << false << 0;
        QTest::newRow("tab") << "\t7" << false << 0;
        QTest::newRow("decimal point") << "1.0" << false << 0;
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("too small") << "-2147483649" << false << 0;
        QTest::newRow("hex too large") << "$80000000" << false << 0;
        // Hex is not wrapped into the sign bit, so this is too large rather than -1.
        QTest::newRow("all ones hex") << "$FFFFFFFF" << false << 0;
        QTest::newRow("very long") << "99999999999999999999" << false << 0;
        // Unicode digits outside ASCII are refused, although QChar::isDigit() accepts them.
        QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661") << false << 0;
        QTest::newRow("fullwidth digit") << QStringLiteral("\uFF11") << false << 0;
    }

    void reads()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto read = TryStrToInt(text);
        QCOMPARE(read.has_value(), valid);
        if (valid) {
            QCOMPARE(*read, value);
            QCOMPARE(StrToInt(text), value);
        } else {
            // Both functions must agree, so a text without a value must make StrToInt() throw,
            // with the text quoted as it was given.
            try {
                StrToInt(text);
                QFAIL("no EConvertError");
            } catch (const EConvertError& e) {
                QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        }
    }

    // The result is decimal, padded with zeros on the left to the length of the input, and longer
    // if the number needs it. Blanks, signs and hex prefixes of the input count towards that
    // length.
    void countsUp_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("next");
        QTest::newRow("zeros") << "000000" << "000001";
        QTest::newRow("carry keeps length") << "000009" << "000010";
        QTest::newRow("grows") << "9" << "10";
        QTest::newRow("grows past zeros") << "99" << "100";
        QTest::newRow("nine nines") << "999999999" << "1000000000";
        QTest::newRow("ten digits") << "0999999999" << "1000000000";
        QTest::newRow("middle carry") << "0109" << "0110";
        QTest::newRow("negative") << "-3" << "-2";
        // -1 becomes 0, padded to the two characters of "-1".
        QTest::newRow("negative to zero") << "-1" << "00";
        // -10 becomes -9, and the padding goes in front of the sign, which gives "0-9". Such a
        // result can no longer be read as an integer.
        QTest::newRow("negative shrinks") << "-10" << "0-9";
        QTest::newRow("leading blank") << " 7" << "08";
        QTest::newRow("plus") << "+7" << "08";
        QTest::newRow("hex") << "$FF" << "256";
        // 16 becomes 17, padded to the four characters of "0x10".
        QTest::newRow("0x hex") << "0x10" << "0017";
        QTest::newRow("x hex") << "x10" << "017";
        QTest::newRow("signed hex") << "-$10" << "0-15";
        QTest::newRow("next to largest") << "2147483646" << "2147483647";
        QTest::newRow("smallest") << "-2147483648" << "-2147483647";
        // Length is limited by the value, not by the count of digits: twenty characters are fine
        // while the number fits 32 bits.
        QTest::newRow("twenty zeros") << QString(20, u'0') << QString(19, u'0') + u'1';
    }

    void countsUp()
    {
        QFETCH(QString, value);
        QFETCH(QString, next);
        QCOMPARE(CountUp(value), next);
    }

    // Two kinds of failure share one exception type and differ in the message: text that is no
    // integer, and an integer whose successor is out of range.
    void cannotCountUp_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc" << "'abc' is not a valid integer value";
        QTest::newRow("empty") << "" << "'' is not a valid integer value";
        QTest::newRow("trailing blank") << "7 " << "'7 ' is not a valid integer value";
        QTest::newRow("largest")
            << "2147483647" << "'2147483647' cannot be counted up: the next number does not fit in 32 bits";
        // The message repeats the value in its own notation, not in decimal.
        QTest::newRow("largest in hex")
            << "0x7FFFFFFF" << "'0x7FFFFFFF' cannot be counted up: the next number does not fit in 32 bits";
        // Extra zeros leave no room to grow: the value decides, not the length.
        QTest::newRow("largest with zeros")
            << "0002147483647" << "'0002147483647' cannot be counted up: the next number does not fit in 32 bits";
    }

    void cannotCountUp()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        try {
            CountUp(value);
            QFAIL("no EConvertError");
        } catch (const EConvertError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestIntegerText)
#include "test_integer_text.moc"
