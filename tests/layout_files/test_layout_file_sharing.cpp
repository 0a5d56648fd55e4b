#include "layout_files/LayoutFile.h"
#include "layout_files/LayoutReader.h"
#include "layout_files/LayoutWriter.h"
#include "model/Exceptions.h"
#include "tests/support/FailureOf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sys/file.h>
#include <thread>

namespace {

PageLayout someLayout(const QString& caption = QStringLiteral("000123"))
{
    PageLayout layout;
    LayoutElement e;
    e.Tag = 1;
    e.Caption = caption;
    layout.Elements.push_back(e);
    return layout;
}


// Another process's hold on the file: its own open, its own lock.
class Hold
{
public:
    Hold(const QString& path, int operation)
        : m_file(path)
    {
        m_held = m_file.open(QIODevice::ReadOnly)
            && ::flock(m_file.handle(), operation | LOCK_NB) == 0;
    }
    bool held() const { return m_held; }
    void release() { m_file.close(); }

private:
    QFile m_file;
    bool m_held = false;
};

} // namespace

// Readers share a layout file; a writer, and the window's own read, hold it
// alone.
class TestLayoutFileSharing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("shared.zif"));
        SaveLayoutFile(m_path, someLayout());
    }

    void readersShare()
    {
        Hold reader(m_path, LOCK_SH);
        QVERIFY(reader.held());
        QCOMPARE(LoadLayoutFile(m_path, LayoutFileLock::Shared).Elements.at(0).Caption,
            QStringLiteral("000123"));
        // The window reads exclusively, and a save waits for no reader.
        QCOMPARE(FailureOf<EFOpenError>([&] { LoadLayoutFile(m_path); }),
            QStringLiteral("Cannot open file %1").arg(m_path));
        QCOMPARE(FailureOf<EFCreateError>([&] { SaveLayoutFile(m_path, PageLayout()); }),
            QStringLiteral("Cannot create file %1").arg(m_path));
    }

    // A save in progress holds the file a moment: a reader waits for it.
    void readerWaitsForAWriter()
    {
        Hold writer(m_path, LOCK_EX);
        QVERIFY(writer.held());
        std::thread done([&writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            writer.release();
        });
        QString caption;
        const QString error = FailureOf<EFOpenError>([&] {
            caption = LoadLayoutFile(m_path, LayoutFileLock::Shared).Elements.at(0).Caption;
        });
        done.join();
        QCOMPARE(error, QStringLiteral("no error"));
        QCOMPARE(caption, QStringLiteral("000123"));
    }

    // A save replaces the file by a rename. One that waited for the lock on
    // the old file goes on to the new one: a reader reads it, a save does not
    // put back what it replaced.
    void waitersFollowAReplacedFile_data()
    {
        QTest::addColumn<bool>("reader");
        QTest::newRow("reader") << true;
        QTest::newRow("save") << false;
    }

    void waitersFollowAReplacedFile()
    {
        QFETCH(bool, reader);
        Hold writer(m_path, LOCK_EX);
        QVERIFY(writer.held());
        std::thread replace([this, &writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const QString next = m_path + QStringLiteral(".next");
            QFile file(next);
            if (file.open(QIODevice::WriteOnly))
                file.write(WriteLayout(someLayout(QStringLiteral("000456"))));
            file.close();
            std::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData());
            writer.release();
        });
        QString caption;
        bool saved = false;
        const QString error = FailureOf<Exception>([&] {
            if (reader) {
                caption = LoadLayoutFile(m_path, LayoutFileLock::Shared).Elements.at(0).Caption;
            } else {
                QByteArray found;
                saved = SaveLayoutTextOver(m_path, WriteLayout(someLayout(QStringLiteral("000999"))),
                    WriteLayout(someLayout()), &found);
                caption = ReadLayout(found).Elements.at(0).Caption;
            }
        });
        replace.join();
        QCOMPARE(error, QStringLiteral("no error"));
        QCOMPARE(caption, QStringLiteral("000456"));
        QVERIFY(!saved);
    }

    void readerGivesUpOnAWriterThatStays()
    {
        Hold writer(m_path, LOCK_EX);
        QVERIFY(writer.held());
        QCOMPARE(FailureOf<EFOpenError>([&] { LoadLayoutFile(m_path, LayoutFileLock::Shared); }),
            QStringLiteral("Cannot open file %1").arg(m_path));
    }
};

QTEST_GUILESS_MAIN(TestLayoutFileSharing)
#include "test_layout_file_sharing.moc"
