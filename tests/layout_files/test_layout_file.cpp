/*
 * Exercises saving and loading of layout files against real files, locks and permissions in a
 * temporary directory. Expected bytes come from WriteLayout, so the tests pin down how files are
 * handled and leave the text format alone. Failures are compared by exception type and exact
 * message through FailureOf. Each test makes its own directory and builds its files there, so none
 * relies on what another left.
 */
#include "layout_files/LayoutFile.h"
#include "layout_files/LayoutWriter.h"
#include "model/Exceptions.h"
#include "tests/support/FailureOf.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>
#include <unistd.h>

namespace {

PageLayout someLayout()
{
    PageLayout layout;
    LayoutElement e;
    e.Tag = 1;
    e.Left = 10;
    e.Top = 20;
    e.Caption = QStringLiteral("000123");
    e.ParentFont = false;
    layout.Elements.push_back(e);
    return layout;
}

// A failed QVERIFY here returns from this helper only, and the calling test runs on. The file is
// flushed and closed on return, so callers can lock or load it straight away.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Another instance holding the file.
class HeldLock
{
public:
    // flock belongs to the open file, not the process, so this separate open conflicts with others
    // in the same test program. LOCK_NB makes a taken lock fail at once. Destroying the object
    // closes the file and drops the lock.
    explicit HeldLock(const QString& path)
        : m_file(path)
    {
        if (m_file.open(QIODevice::ReadOnly))
            m_locked = ::flock(m_file.handle(), LOCK_EX | LOCK_NB) == 0;
    }
    bool locked() const { return m_locked; }

private:
    QFile m_file;
    bool m_locked = false;
};


} // namespace

class TestLayoutFile : public QObject
{
    Q_OBJECT

private slots:
    void saveAndLoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("layout.zif");
        SaveLayoutFile(path, someLayout());
        QCOMPARE(TestFiles::ReadAll(path), WriteLayout(someLayout()));
        QCOMPARE(LoadLayoutFile(path).Elements.at(0).Caption, QStringLiteral("000123"));
        // Saving again replaces the whole file.
        SaveLayoutFile(path, PageLayout());
        QCOMPARE(TestFiles::ReadAll(path), WriteLayout(PageLayout()));
        // Hidden entries are listed too, so a leftover temporary file with a leading dot would
        // also fail this.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "layout.zif" });
    }

    void loadFailures_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("locked");
        QTest::newRow("locked by another instance") << true << true;
        QTest::newRow("no such file") << false << false;
    }

    void loadFailures()
    {
        QFETCH(bool, exists);
        QFETCH(bool, locked);
        QTemporaryDir dir;
        const QString path = dir.filePath("layout.zif");
        if (exists)
            writeFile(path, WriteLayout(someLayout()));
        // Lives to the end of the test, so the lock is still held during the load. It needs an
        // existing file, as a read-only open creates none.
        std::optional<HeldLock> lock;
        if (locked) {
            lock.emplace(path);
            QVERIFY(lock->locked());
        }
        QCOMPARE(FailureOf<EFOpenError>([&] { LoadLayoutFile(path); }), "Cannot open file " + path);
    }

    void relativeNameReportedInFull()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QString message
            = FailureOf<EFOpenError>([] { LoadLayoutFile(QStringLiteral("missing.zif")); });
        // The current directory is process-wide, so it is restored before QCOMPARE, which returns
        // early on a mismatch.
        QDir::setCurrent(previous);
        QCOMPARE(message,
            "Cannot open file " + QFileInfo(dir.filePath("missing.zif")).absoluteFilePath());
    }

    void readErrorsPassThrough()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.zif");
        writeFile(path, "Zalt\r\n");
        QCOMPARE(FailureOf<EParserError>([&] { LoadLayoutFile(path); }), "OBJECT expected on line 1");
        // The file was released: another instance can take it now.
        QVERIFY(HeldLock(path).locked());
    }

    // A save that cannot complete leaves the old file exactly as it was and
    // nothing beside it.
    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("target locked") << "locked";
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("read-only file") << "read-only file";
        // Writable, but it cannot be opened to sync the new name into it.
        QTest::newRow("unreadable folder") << "unreadable folder";
        QTest::newRow("no such folder") << "no folder";
    }

    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, situation);
        QTemporaryDir dir;
        const QString folder = situation == "no folder" ? dir.filePath("missing") : dir.path();
        const QString path = folder + "/layout.zif";
        const QByteArray old = "old contents\r\n";
        if (situation != "no folder")
            writeFile(path, old);

        // Declared after dir, so the lock is released before the directory is removed.
        std::optional<HeldLock> lock;
        if (situation == "locked") {
            lock.emplace(path);
            QVERIFY(lock->locked());
        }
        if (situation.startsWith("read-only") || situation == "unreadable folder") {
            if (::geteuid() == 0)
                QSKIP("permissions do not bind the superuser");
            const QString target = situation == "read-only file" ? path : folder;
            // The owner gets write and search (0300) for the unreadable folder, otherwise read and
            // search (0500). For the read-only file the folder stays writable, so a rename alone
            // would succeed: the save must heed the file's own mode.
            QFile::setPermissions(target,
                situation == "unreadable folder" ? QFile::WriteOwner | QFile::ExeOwner
                                                 : QFile::ReadOwner | QFile::ExeOwner);
        }

        QCOMPARE(FailureOf<EFCreateError>([&] { SaveLayoutFile(path, someLayout()); }),
            "Cannot create file " + path);
        if (situation != "no folder")
            QCOMPARE(TestFiles::ReadAll(path), old);
        // Listing the folder needs read permission and removing its contents needs write, so both
        // come back first. With no folder this call fails harmlessly.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            situation == "no folder" ? QStringList() : QStringList { "layout.zif" });
    }
};

QTEST_GUILESS_MAIN(TestLayoutFile)
#include "test_layout_file.moc"
