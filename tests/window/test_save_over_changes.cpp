// The window's Save next to other writers of the same layout: a file changed
// on disk since the window loaded it, the batch tool's advance at the same
// moment, and device nodes and FIFOs as the chosen file.

#include "tests/support/BatchProcess.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using F = MainWindowFixture;

namespace {

const QString Question
    = QStringLiteral("Файл %1 изменён другой программой после загрузки. Заменить его?");

// Answers every message box while it lives: Qt's overwrite confirmation with
// Yes, the window's question about a changed file with the given button,
// noting the question's text and buttons.
class MessageBoxes
{
public:
    explicit MessageBoxes(bool replaceChanged)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, replaceChanged] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!box->text().contains(QStringLiteral("изменён"))) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            questions << box->text();
            buttons.clear();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            box->button(replaceChanged ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        m_timer.start();
    }

    QStringList questions;
    QStringList buttons;

private:
    QTimer m_timer;
};

void save(const QString& path)
{
    F::AnswerFileDialog(path);
    F::RunCommand(MainForm->N5);
}

void load(const QString& path)
{
    F::AnswerFileDialog(path);
    F::RunCommand(MainForm->N6);
}

int firstStart(const QString& layout)
{
    QProcess process;
    process.start(BatchProcess::Executable(), { "compose", layout, "--pages", "1" });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    const QByteArray out = process.readAllStandardOutput();
    return out.left(out.indexOf('\t')).toInt();
}

mode_t fileType(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

} // namespace

class TestSaveOverChanges : public QObject
{
    Q_OBJECT

    QStringList m_boxes;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString inDir(const QString& name) const { return m_dir->filePath(name); }

    // two_elements.zif, starting at 000100.
    QString layoutFile(const QString& name)
    {
        const QString path = inDir(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(TestFiles::FixtureBytes(QStringLiteral("two_elements.zif")));
        return path;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        F::Open();
        m_boxes.clear();
        TApplication::ExceptionHook = [this](const QString& text) { m_boxes << text; };
    }

    void cleanup()
    {
        F::Close();
        TApplication::ExceptionHook = nullptr;
        m_dir.reset();
    }

    // Another program moved the numbers on since the load: Save asks before
    // it puts the old ones back. A file that did not change is saved as ever.
    void changedFileAsksFirst_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("replace");
        QTest::newRow("changed, Да") << true << true;
        QTest::newRow("changed, Нет") << true << false;
        QTest::newRow("unchanged") << false << true;
    }

    void changedFileAsksFirst()
    {
        QFETCH(bool, changed);
        QFETCH(bool, replace);
        const QString path = layoutFile(QStringLiteral("shared.zif"));
        load(path);
        QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 2);
        // What the window writes, seen in a file of its own.
        save(inDir(QStringLiteral("window.zif")));
        const QByteArray windowText = TestFiles::ReadAll(inDir(QStringLiteral("window.zif")));

        if (changed) {
            QProcess advance;
            advance.start(
                BatchProcess::Executable(), { "advance", path, "--pages", "100" });
            QVERIFY(advance.waitForFinished(60000));
            QCOMPARE(advance.exitCode(), 0);
        }
        const QByteArray onDisk = TestFiles::ReadAll(path);
        TcxLabel* element = MainForm->Zalt_QuickRep->Elements().first();
        F::Click(F::OnPage(element->Left() + 2, element->Top() + 2));
        QCOMPARE(MainForm->SelectedElement, element);

        MessageBoxes boxes(replace);
        save(path);
        QCOMPARE(m_boxes, QStringList());
        if (!changed) {
            QCOMPARE(boxes.questions, QStringList());
            QCOMPARE(TestFiles::ReadAll(path), windowText);
            return;
        }
        QCOMPARE(boxes.questions, QStringList { Question.arg(path) });
        QCOMPARE(boxes.buttons.size(), 2);
        QVERIFY(boxes.buttons.contains(QStringLiteral("Да")));
        QVERIFY(boxes.buttons.contains(QStringLiteral("Нет")));
        if (replace) {
            QCOMPARE(TestFiles::ReadAll(path), windowText);
            QCOMPARE(MainForm->SelectedElement, nullptr);
        } else {
            // Nothing written, nothing changed: the element is still selected.
            QCOMPARE(TestFiles::ReadAll(path), onDisk);
            QCOMPARE(MainForm->SelectedElement, element);
        }
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList { "shared.zif", "window.zif" }));
    }

    // Save and advances at once on one file: whatever the order, no advance
    // that reports success is lost. The window's numbers are the ones it
    // loaded, so the file must end moved on by every advance that succeeded;
    // when the window is asked about a changed file it keeps its hands off.
    void saveRacesAdvances()
    {
        for (int round = 0; round < 4; ++round) {
            const QString path = layoutFile(QStringLiteral("race.zif"));
            load(path);
            std::vector<std::unique_ptr<QProcess>> runs;
            for (int i = 0; i < 3; ++i) {
                runs.push_back(std::make_unique<QProcess>());
                runs.back()->start(BatchProcess::Executable(),
                    { "advance", path, "--pages", "100" });
            }
            QTest::qWait(QRandomGenerator::global()->bounded(60));
            {
                MessageBoxes boxes(false);
                save(path);
            }
            int succeeded = 0;
            for (auto& run : runs) {
                if (run->state() != QProcess::NotRunning)
                    QVERIFY(run->waitForFinished(60000));
                const QByteArray err = run->readAllStandardError();
                if (run->exitCode() == 0) {
                    ++succeeded;
                } else {
                    QCOMPARE(run->exitCode(), 1);
                    QCOMPARE(err.count('\n'), 1);
                }
            }
            QCOMPARE(m_boxes, QStringList());
            QCOMPARE(firstStart(path), 100 + 100 * succeeded);
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                QStringList { "race.zif" });
        }
    }

    // A device or a FIFO chosen in the dialog is written as it is and stays
    // what it was; the error box keeps its own text.
    void specialFilesAsTarget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saved");
        QTest::newRow("FIFO without reader") << "fifo" << false;
        QTest::newRow("FIFO with reader") << "reader" << true;
        QTest::newRow("device node 1,3") << "null" << true;
        QTest::newRow("device node 1,7") << "full" << false;
    }

    void specialFilesAsTarget()
    {
        QFETCH(QString, kind);
        QFETCH(bool, saved);
        const QString path = inDir(kind + QStringLiteral(".zif"));
        const QByteArray name = QFile::encodeName(path);
        if (kind == u"null" || kind == u"full") {
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, kind == u"null" ? 3 : 7)) != 0)
                QSKIP("making a device node needs the superuser");
        } else {
            QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        }
        const mode_t type = fileType(path);
        int reader = -1;
        if (kind == u"reader") {
            reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(reader >= 0);
        }
        F::Create(40, 50);
        save(inDir(QStringLiteral("regular.zif")));
        const QByteArray text = TestFiles::ReadAll(inDir(QStringLiteral("regular.zif")));
        QVERIFY(!text.isEmpty());

        MessageBoxes boxes(true);
        save(path);
        QCOMPARE(fileType(path), type);
        QCOMPARE(boxes.questions, QStringList());
        QCOMPARE(m_boxes,
            saved ? QStringList()
                  : QStringList { QStringLiteral("Cannot create file %1.").arg(path) });
        if (reader >= 0) {
            QByteArray received(65536, '\0');
            const ssize_t got = ::read(reader, received.data(), size_t(received.size()));
            ::close(reader);
            QCOMPARE(received.left(int(qMax<ssize_t>(got, 0))), text);
        }
        QCOMPARE(
            QDir(m_dir->path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList { kind + QStringLiteral(".zif"), "regular.zif" }));
    }
};

ZIFFERON_GUI_TEST_MAIN(TestSaveOverChanges)
#include "test_save_over_changes.moc"
