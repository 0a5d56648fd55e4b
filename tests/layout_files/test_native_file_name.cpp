/*
 * Checks that a file name of arbitrary bytes survives decoding to text and encoding back. Each row
 * gives the bytes and whether they are valid UTF-8, and bytesSurviveTheText() runs both directions
 * on them.
 */
#include "layout_files/NativeFileName.h"

#include <QtTest>

class TestNativeFileName : public QObject
{
    Q_OBJECT

private slots:
    // Any bytes come back unchanged; UTF-8 reads as UTF-8.
    void bytesSurviveTheText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("/tmp/a b.zif") << true;
        QTest::newRow("Cyrillic") << QByteArray("/tmp/\xd0\xb1\xd0\xbb\xd0\xb0\xd0\xbd\xd0\xba.zif")
                                  << true;
        // Its low surrogate is U+DC80, which must not read as an escaped byte.
        QTest::newRow("U+10080") << QByteArray("a\xf0\x90\x82\x80z") << true;
        QTest::newRow("byte FF") << QByteArray("bad\xff.zif") << false;
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << false;
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("cut short") << QByteArray("x\xe2\x82") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        // These bytes spell U+DCFF, the code unit an escaped byte FF would take; read as a plain
        // character, they would come back as the single byte FF.
        QTest::newRow("escape's own UTF-8") << QByteArray("\xed\xb3\xbf") << false;
    }

    void bytesSurviveTheText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString name = DecodeFileName(bytes);
        QCOMPARE(EncodeFileName(name), bytes);
        // Invalid input must differ from fromUtf8(), whose replacement characters lose the
        // original bytes.
        if (utf8)
            QCOMPARE(name, QString::fromUtf8(bytes));
        else
            QVERIFY(name != QString::fromUtf8(bytes));
    }
};

QTEST_GUILESS_MAIN(TestNativeFileName)
#include "test_native_file_name.moc"
