/*
 * Drives the window's new, save and load commands through its file dialogs and checks the files,
 * page, panels and error messages that result. A command blocks while its dialog is open, so the
 * answer to a dialog is arranged before the command is run. WindowState captures the window before
 * a command and compares it afterwards, which is how cancelled and failed commands are shown to
 * have changed nothing. Tests get a fresh temporary folder and a newly opened window, and error
 * texts are collected through the application's exception hook instead of being shown, except
 * where the box itself is tested.
 */
#include "tests/support/MainWindowFixture.h"

#include "layout_files/LayoutFile.h"
#include "layout_files/PageSettingsAfterLoad.h"
#include "window/controls/TLayoutFileDialog.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <memory>

#include <sys/file.h>
#include <unistd.h>

using F = MainWindowFixture;

namespace {

// Replaces the file's whole content; the file is closed when the function returns. A failed check
// here marks the test as failed but leaves only this helper, so the caller runs on.
void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// Types a name into an open file dialog, as the user does.
void TypeName(QFileDialog* dialog, const QString& name)
{
    // This is the object name of the name box in Qt's own file dialog. A native dialog has no such
    // child, so the tests depend on the dialogs being non-native.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    // The dialog selects the name it offered once its folder has been read,
    // which can come after our typing and put that name back. Selecting ours
    // first makes it the one the dialog waits to select.
    dialog->selectFile(name);
    edit->setText(name);
}

// The file dialog that opens next gets this name and is confirmed.
void AnswerFile(const QString& name)
{
    // The name is captured by value because the handler runs later, when the command has opened
    // its dialog.
    F::AnswerDialog<QFileDialog>([name](QFileDialog* dialog) {
        TypeName(dialog, name);
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
        // through the base class still runs the file dialog's own checks, such as the overwrite
        // question.
        static_cast<QDialog*>(dialog)->accept();
    });
}

void CancelFileDialog()
{
    F::AnswerDialog<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
}

// Saves through N5 under the given name. It answers only the file dialog, so a test that expects a
// further question, such as replacing a file, arranges its answers itself.
void Save(const QString& name)
{
    AnswerFile(name);
    F::RunCommand(MainForm->N5);
}

// Loads through N6. An error ends up in the recorded boxes, so callers check those to learn
// whether the load worked.
void Load(const QString& name)
{
    AnswerFile(name);
    F::RunCommand(MainForm->N6);
}

QScrollBar* HBar() { return MainForm->ScrollBox->horizontalScrollBar(); }
QScrollBar* VBar() { return MainForm->ScrollBox->verticalScrollBar(); }

// Everything a file command could touch, to see that a failed or cancelled
// one touched nothing.
struct WindowState
{
    PageLayout layout;
    // Pointers, not copies: a load that replaced the elements by equal ones would leave the layout
    // the same but still be noticed here.
    QList<TcxLabel*> elements;
    TcxLabel* selected = nullptr;
    bool frameVisible = false;
    QRect frame;
    int hScroll = 0;
    int vScroll = 0;
    // Item 0 of the list is A4, 1 is A3 and 2 is the custom size.
    int paperItem = 0;
    bool landscape = false;
    // The boxes are kept as the text they show, so a change of display counts even if the value
    // behind it is equal.
    QString widthBox;
    QString lengthBox;
    QString xBox;
    QString yBox;
    // The coordinate limits follow the page's size in pixels, so they reveal a page change that
    // reached the panel.
    int xMax = 0;
    int yMax = 0;

    static WindowState Now()
    {
        WindowState s;
        s.layout = MainForm->Zalt_QuickRep->Snapshot();
        s.elements = MainForm->Zalt_QuickRep->Elements();
        s.selected = MainForm->SelectedElement;
        s.frameVisible = MainForm->Selection_Shape->isVisible();
        s.frame = MainForm->Selection_Shape->geometry();
        s.hScroll = HBar()->value();
        s.vScroll = VBar()->value();
        s.paperItem = MainForm->PageSize_ComboBox->currentIndex();
        s.landscape = MainForm->RadioButton2->isChecked();
        s.widthBox = MainForm->PageWidth_sDecimalSpinEdit->Text();
        s.lengthBox = MainForm->PageHeight_sDecimalSpinEdit->Text();
        s.xBox = MainForm->X_sSpinEdit->Text();
        s.yBox = MainForm->Y_sSpinEdit->Text();
        s.xMax = MainForm->X_sSpinEdit->MaxValue();
        s.yMax = MainForm->Y_sSpinEdit->MaxValue();
        return s;
    }

    // Takes a new state and compares it field by field, stopping at the first difference. A
    // failure returns from this method only; a caller that goes on to use the old element pointers
    // must ask QTest::currentTestFailed() first.
    void Check() const
    {
        const WindowState now = Now();
        QVERIFY(now.layout == layout);
        QCOMPARE(now.elements, elements);
        QCOMPARE(now.selected, selected);
        QCOMPARE(now.frameVisible, frameVisible);
        QCOMPARE(now.frame, frame);
        QCOMPARE(now.hScroll, hScroll);
        QCOMPARE(now.vScroll, vScroll);
        QCOMPARE(now.paperItem, paperItem);
        QCOMPARE(now.landscape, landscape);
        QCOMPARE(now.widthBox, widthBox);
        QCOMPARE(now.lengthBox, lengthBox);
        QCOMPARE(now.xBox, xBox);
        QCOMPARE(now.yBox, yBox);
        QCOMPARE(now.xMax, xMax);
        QCOMPARE(now.yMax, yMax);
    }
};

// An A3 landscape page with two elements, the second selected, and the view
// scrolled right and down: a state worth keeping.
void BuildBusyPage()
{
    F::Pick(MainForm->PageSize_ComboBox, 1);
    MainForm->RadioButton2->click();
    F::Create(40, 50);
    F::Create(700, 600);
    // A scroll bar clamps its value to its range. These checks make sure that 150 and 120 below
    // can really be reached.
    QVERIFY(HBar()->maximum() > 200);
    QVERIFY(VBar()->maximum() > 200);
    HBar()->setValue(150);
    VBar()->setValue(120);
}

// Removes the whole line with its indent and line end from every element, so the rest can be
// compared byte for byte with a file that never had it.
QByteArray WithoutStyleColor(QByteArray text)
{
    return text.replace("    Style.Color = clWhite\r\n", "");
}

} // namespace

class TestLayoutFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogsAreSetUpForLayoutFiles();
    void dialogsOfferTheirLastConfirmedName();
    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();

    void newRemovesOnlyTheElements();

    void saveWritesTheExampleAndDeselects();
    void saveFromScrolledViewRestoresIt();
    void saveAddsTheExtension();
    void saveOverExistingFileAsksFirst_data();
    void saveOverExistingFileAsksFirst();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();

    void loadBringsPanelInLine_data();
    void loadBringsPanelInLine();
    void loadScrollsToOriginAndDeselects();
    void loadedElementsAreEditable();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void saveLoadSaveDropsOnlyStyleColor();
    void fileNameInErrorBoxIsText_data();
    void fileNameInErrorBoxIsText();

private:
    // Error texts reported since the window was opened, in order. An empty list means that no
    // command has failed.
    QStringList m_boxes;
    // One test object serves all tests, so the folder is held by pointer and replaced for each of
    // them. Several tests list the folder and rely on it starting empty.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString InDir(const QString& name) const { return m_dir->filePath(name); }
};

void TestLayoutFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Boxes are recorded from here on; opening the window without a printer
    // scheduler has its own box, which these tests are not about.
    F::Open();
    // Cleared after F::Open() so that only the test's own commands are counted.
    m_boxes.clear();
    TApplication::ExceptionHook = [this](const QString& text) { m_boxes << text; };
}

void TestLayoutFiles::cleanup()
{
    // The window is closed while the hook is still set; then the hook, which refers to this
    // object, is removed.
    F::Close();
    TApplication::ExceptionHook = nullptr;
    // Let a read-only folder of a failed test be cleaned up.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Deleting the object removes the folder, which needs the write permission restored just
    // before.
    m_dir.reset();
}

void TestLayoutFiles::dialogsAreSetUpForLayoutFiles()
{
    TLayoutFileDialog* open = MainForm->OpenDialog;
    TLayoutFileDialog* save = MainForm->SaveDialog;
    QVERIFY(open && save && open != save);
    QCOMPARE(open->windowTitle(), QStringLiteral("Загрузить ..."));
    QCOMPARE(save->windowTitle(), QStringLiteral("Сохранить ..."));
    for (QFileDialog* d : {static_cast<QFileDialog*>(open), static_cast<QFileDialog*>(save)}) {
        QCOMPARE(d->nameFilters(), QStringList{QStringLiteral("*.zif (*.zif)")});
        // Qt's own dialog is required by TypeName, and its overwrite question must stay on for the
        // save tests.
        QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(d->isSizeGripEnabled());
    }
    QVERIFY(open->FileName().isEmpty());
    QVERIFY(save->FileName().isEmpty());
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QVERIFY(open->defaultSuffix().isEmpty());
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(save->fileMode(), QFileDialog::AnyFile);
    // Added to a name typed without an extension, so "plain" is saved as "plain.zif".
    QCOMPARE(save->defaultSuffix(), QStringLiteral("zif"));

    // Only an existing file can be opened: the dialog stays up for a name
    // that does not exist, and a cancel then leaves everything alone.
    F::Create(10, 10);
    const WindowState before = WindowState::Now();
    F::AnswerDialog<QFileDialog>([this](QFileDialog* dialog) {
        TypeName(dialog, InDir(QStringLiteral("missing.zif")));
        // The answer to the "not found" box is arranged inside the first handler, before accept()
        // brings the box up.
        F::AnswerDialog<QMessageBox>([dialog](QMessageBox* box) {
            box->accept();
            // Deferred so that the box can close and accept() can return first. Only then does it
            // mean something that the dialog is still visible, and rejecting it lets the command
            // end.
            QTimer::singleShot(0, dialog, [dialog] {
                QVERIFY(dialog->isVisible());
                dialog->reject();
            });
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    F::RunCommand(MainForm->N6);
    before.Check();
    QVERIFY(m_boxes.isEmpty());
}

void TestLayoutFiles::dialogsOfferTheirLastConfirmedName()
{
    // With nothing confirmed yet, a name typed before a cancel is gone.
    F::AnswerDialog<QFileDialog>([](QFileDialog* dialog) {
        TypeName(dialog, QStringLiteral("typed.zif"));
        dialog->reject();
    });
    F::RunCommand(MainForm->N6);
    // A starting value other than empty, so the comparison also fails if the second dialog never
    // opened.
    QString typed = QStringLiteral("unset");
    F::AnswerDialog<QFileDialog>([&typed](QFileDialog* dialog) {
        typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->reject();
    });
    F::RunCommand(MainForm->N6);
    QCOMPARE(typed, QString());

    const QString saved = InDir(QStringLiteral("saved.zif"));
    Save(saved);
    QCOMPARE(MainForm->SaveDialog->FileName(), saved);
    QVERIFY(MainForm->OpenDialog->FileName().isEmpty());

    // The open dialog has no name of its own yet; the save dialog offers its.
    QStringList offered;
    // Notes the first path the dialog offers and cancels. value(0) gives an empty string when
    // nothing is selected, where indexing the list would be out of range.
    auto look = [&offered](QFileDialog* dialog) {
        offered << dialog->selectedFiles().value(0);
        dialog->reject();
    };
    F::AnswerDialog<QFileDialog>(look);
    F::RunCommand(MainForm->N6);
    F::AnswerDialog<QFileDialog>(look);
    F::RunCommand(MainForm->N5);
    QCOMPARE(offered.size(), 2);
    // The two dialogs do not share a name: the one just saved must not turn up in the open dialog.
    QVERIFY(offered[0] != saved);
    QCOMPARE(offered[1], saved);

    // Each remembers only what it returned; a cancel changes nothing.
    Load(TestFiles::Fixture(QStringLiteral("example_a4.zif")));
    QCOMPARE(MainForm->OpenDialog->FileName(), TestFiles::Fixture(QStringLiteral("example_a4.zif")));
    // The load set only the open dialog's name.
    QCOMPARE(MainForm->SaveDialog->FileName(), saved);
    offered.clear();
    F::AnswerDialog<QFileDialog>(look);
    F::RunCommand(MainForm->N6);
    QCOMPARE(offered, QStringList{TestFiles::Fixture(QStringLiteral("example_a4.zif"))});
    QCOMPARE(MainForm->OpenDialog->FileName(), TestFiles::Fixture(QStringLiteral("example_a4.zif")));

    // A name typed into a cancelled dialog is not offered again.
    F::AnswerDialog<QFileDialog>([](QFileDialog* dialog) {
        TypeName(dialog, QStringLiteral("typed then cancelled"));
        dialog->reject();
    });
    F::RunCommand(MainForm->N5);
    // The list is emptied before each new look, so the comparison holds just the latest offer.
    offered.clear();
    F::AnswerDialog<QFileDialog>(look);
    F::RunCommand(MainForm->N5);
    QCOMPARE(offered, QStringList{saved});
    QCOMPARE(MainForm->SaveDialog->FileName(), saved);
}

void TestLayoutFiles::cancelledDialogChangesNothing_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("save") << true;
    QTest::newRow("load") << false;
}

void TestLayoutFiles::cancelledDialogChangesNothing()
{
    QFETCH(bool, saving);
    BuildBusyPage();
    const WindowState before = WindowState::Now();
    // Guards the test itself: without a selection, the check could not show that a cancel keeps
    // one.
    QVERIFY(before.selected);
    CancelFileDialog();
    F::RunCommand(saving ? MainForm->N5 : MainForm->N6);
    before.Check();
    QVERIFY(m_boxes.isEmpty());
    // A cancelled save must not leave even an empty file behind.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestLayoutFiles::newRemovesOnlyTheElements()
{
    F::Pick(MainForm->PageSize_ComboBox, 1);
    MainForm->RadioButton2->click();
    // Places the elements at (10, 20), (110, 70) and (210, 120).
    for (int i = 0; i < 3; ++i)
        F::Create(10 + 100 * i, 20 + 50 * i);
    MainForm->StartVal_Edit->setText(QStringLiteral("0042"));
    MainForm->FontSize_sDecimalSpinEdit->SetValue(14);
    WindowState before = WindowState::Now();
    QVERIFY(before.selected);

    F::RunCommand(MainForm->N3);

    // The elements must be gone from the page's children at once, not merely hidden. The selection
    // frame is a child too and has to survive.
    QCOMPARE(MainForm->Zalt_QuickRep->children(), QObjectList{MainForm->Selection_Shape});
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QVERIFY(MainForm->Selection_Shape->isHidden());
    // Page and panels as they were, the coordinate boxes included.
    QCOMPARE(MainForm->Zalt_QuickRep->Page(), before.layout.Page);
    // The expected state is edited to hold just the changes that N3 may make; Check() then demands
    // that everything else is as before.
    before.layout.Elements.clear();
    before.elements.clear();
    before.selected = nullptr;
    before.frameVisible = false;
    before.Check();
    QCOMPARE(MainForm->StartVal_Edit->text(), QStringLiteral("0042"));
    QCOMPARE(MainForm->FontSize_sDecimalSpinEdit->Text(), QStringLiteral("14"));

    F::ClickWidget(MainForm->New_Button);
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 1);
    // Tags start again at 1 on an emptied page.
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().first()->Tag(), 1);
}

void TestLayoutFiles::saveWritesTheExampleAndDeselects()
{
    // The same position as the element in the example file, which is compared byte for byte below.
    TcxLabel* e = F::Create(31, 22);
    QCOMPARE(MainForm->SelectedElement, e);
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("31"));

    const QString path = InDir(QStringLiteral("example.zif"));
    Save(path);

    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(TestFiles::ReadAll(path), TestFiles::ReadAll(TestFiles::Fixture(QStringLiteral("example_a4.zif"))));
    QCOMPARE(MainForm->SelectedElement, nullptr);
    // The popup menu belongs to an element only while it is selected.
    QCOMPARE(e->PopupMenu, nullptr);
    QVERIFY(MainForm->Selection_Shape->isHidden());
    // Without a selection the coordinate boxes fall back to 1, although the element itself stays
    // at (31, 22).
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("1"));
    QCOMPARE(MainForm->Y_sSpinEdit->Text(), QStringLiteral("1"));
    // Nothing else is left in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("example.zif")});
}

void TestLayoutFiles::saveFromScrolledViewRestoresIt()
{
    BuildBusyPage();
    const int h = HBar()->value();
    const int v = VBar()->value();
    QVERIFY(h > 0 && v > 0);
    const QString path = InDir(QStringLiteral("scrolled.zif"));
    Save(path);
    const QByteArray text = TestFiles::ReadAll(path);
    // Left and Top must be 1 even though the view stands at 150 and 120. The scroll position must
    // not find its way into the file.
    QVERIFY(text.startsWith("object Zalt_QuickRep: TQuickRep\r\n  Left = 1\r\n  Top = 1\r\n"));
    QVERIFY(text.contains("  Page.Orientation = poLandscape\r\n  Page.PaperSize = A3\r\n"));
    // The user's view has to be the same after the save as before it.
    QCOMPARE(HBar()->value(), h);
    QCOMPARE(VBar()->value(), v);
}

void TestLayoutFiles::saveAddsTheExtension()
{
    F::Create(5, 5);
    Save(InDir(QStringLiteral("plain")));
    QVERIFY(m_boxes.isEmpty());
    // The file exists only under the completed name, not under the typed one as well.
    QVERIFY(!QFile::exists(InDir(QStringLiteral("plain"))));
    QVERIFY(TestFiles::ReadAll(InDir(QStringLiteral("plain.zif"))).contains("  object TcxLabel\r\n"));
    // The dialog remembers the path with its extension, which is the file that was really written.
    QCOMPARE(MainForm->SaveDialog->FileName(), InDir(QStringLiteral("plain.zif")));
}

void TestLayoutFiles::saveOverExistingFileAsksFirst_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

void TestLayoutFiles::saveOverExistingFileAsksFirst()
{
    QFETCH(bool, replace);
    const QString path = InDir(QStringLiteral("old.zif"));
    // Content that no save would produce, so the test can tell whether the file was replaced.
    WriteAll(path, "old\r\n");
    F::Create(31, 22);

    bool asked = false;
    F::AnswerDialog<QFileDialog>([&asked, path, replace](QFileDialog* dialog) {
        TypeName(dialog, path);
        // The overwrite question appears inside accept(), so its answer has to be arranged before
        // that call.
        F::AnswerDialog<QMessageBox>([&asked, dialog, replace](QMessageBox* box) {
            asked = true;
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            // After No the file dialog stays open for another name, and the command would never
            // return. It is cancelled from a zero timer, once the question has closed.
            if (!replace)
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    F::RunCommand(MainForm->N5);

    QVERIFY(asked);
    QVERIFY(m_boxes.isEmpty());
    if (replace)
        QCOMPARE(TestFiles::ReadAll(path), TestFiles::ReadAll(TestFiles::Fixture(QStringLiteral("example_a4.zif"))));
    else
        QCOMPARE(TestFiles::ReadAll(path), QByteArray("old\r\n"));
}

void TestLayoutFiles::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no such folder") << "missing folder";
    QTest::newRow("read-only file") << "read-only file";
    QTest::newRow("read-only folder") << "read-only folder";
}

void TestLayoutFiles::failedSaveKeepsOldFile()
{
    QFETCH(QString, how);
    const bool needsPermissions = how != u"missing folder";
    // The superuser may write regardless of permission bits, so these rows could not fail as they
    // must.
    if (needsPermissions && ::geteuid() == 0)
        QSKIP("permissions do not bind the superuser; the unprivileged run covers this");

    QString path = InDir(QStringLiteral("old.zif"));
    const QByteArray old = "old layout\r\n";
    if (how == u"missing folder") {
        path = InDir(QStringLiteral("no such folder/new.zif"));
    } else {
        WriteAll(path, old);
        // One row protects the file, the other its folder. In the second the file itself stays
        // writable, yet the save is expected to fail with the same message.
        if (how == u"read-only file")
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        else
            QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    }

    BuildBusyPage();
    // The selection in this state is not compared below, since a save drops it even when it fails.
    const WindowState before = WindowState::Now();
    F::AnswerDialog<QFileDialog>([path](QFileDialog* dialog) {
        TypeName(dialog, path);
        // Replacing an existing file is confirmed.
        if (QFileInfo::exists(path))
            F::AnswerDialog<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        static_cast<QDialog*>(dialog)->accept();
    });
    F::RunCommand(MainForm->N5);

    QCOMPARE(m_boxes, QStringList{QStringLiteral("Cannot create file %1.").arg(path)});
    // The selection went as the save began; the view is back where it was.
    QCOMPARE(MainForm->SelectedElement, nullptr);
    // The failure must not skip the step that puts the scrolled view back.
    QCOMPARE(HBar()->value(), before.hScroll);
    QCOMPARE(VBar()->value(), before.vScroll);
    QVERIFY(MainForm->Zalt_QuickRep->Snapshot() == before.layout);
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (needsPermissions) {
        // The old bytes must survive, and the listing below shows that no partly written file was
        // left beside them.
        QCOMPARE(TestFiles::ReadAll(path), old);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.zif")});
    } else {
        // The save must not create the missing folder.
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }
}

void TestLayoutFiles::loadBringsPanelInLine_data()
{
    QTest::addColumn<QString>("file");
    // itemBefore is the paper item chosen before the load and item the one expected after it. Both
    // matter because a size the list does not have is resolved by the item that was chosen.
    QTest::addColumn<int>("itemBefore");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("widthBox");
    QTest::addColumn<QString>("lengthBox");
    QTest::addColumn<TQRPaperSize>("paper");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("length");
    // The limits are the page in pixels at 96 per inch, rounded: 420 mm / 25.4 * 96 is 1587.4,
    // giving 1587, and 297 mm gives 1122.5, rounded to 1123.
    QTest::addColumn<int>("xMax");
    QTest::addColumn<int>("yMax");

    QTest::newRow("A3 landscape") << "a3_landscape.zif" << 0 << 1 << true << "420" << "297" << TQRPaperSize::A3
                                  << 420.0 << 297.0 << 1587 << 1123;
    QTest::newRow("A4 over A3") << "example_a4.zif" << 1 << 0 << false << "210" << "297" << TQRPaperSize::A4
                                << 210.0 << 297.0 << 794 << 1123;
    QTest::newRow("custom 150 x 200") << "custom_150x200.zif" << 0 << 2 << false << "150" << "200"
                                      << TQRPaperSize::Custom << 150.0 << 200.0 << 567 << 756;
    // The width ends at 2000 both in the box and on the page, hence the limit of 7559 pixels.
    QTest::newRow("custom 2500 wide") << "custom_2500_wide.zif" << 0 << 2 << false << "2000" << "200"
                                      << TQRPaperSize::Custom << 2000.0 << 200.0 << 7559 << 756;
    // The list has no Letter item. With A4 or A3 chosen, the page takes on that item's size in
    // place of the file's, so the same file gives 210 x 297 here and 297 x 420 in the next row.
    QTest::newRow("Letter, list at A4") << "letter.zif" << 0 << 0 << false << "210" << "297" << TQRPaperSize::A4
                                        << 210.0 << 297.0 << 794 << 1123;
    QTest::newRow("Letter, list at A3") << "letter.zif" << 1 << 1 << false << "297" << "420" << TQRPaperSize::A3
                                        << 297.0 << 420.0 << 1123 << 1587;
    // The boxes keep what they showed; the page keeps the file's size.
    QTest::newRow("Letter, list at custom") << "letter.zif" << 2 << 2 << false << "100" << "297"
                                            << TQRPaperSize::Custom << 215.9 << 279.4 << 816 << 1056;
}

void TestLayoutFiles::loadBringsPanelInLine()
{
    QFETCH(QString, file);
    QFETCH(int, itemBefore);
    QFETCH(int, item);
    QFETCH(bool, landscape);
    QFETCH(QString, widthBox);
    QFETCH(QString, lengthBox);
    QFETCH(TQRPaperSize, paper);
    QFETCH(double, width);
    QFETCH(double, length);
    QFETCH(int, xMax);
    QFETCH(int, yMax);

    // Typing a width moves the list to the custom item, which the check of PaperSizeItem below
    // confirms. The other items are picked directly.
    if (itemBefore == 2)
        F::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("100"));
    else
        F::Pick(MainForm->PageSize_ComboBox, itemBefore);
    F::LeaveBox();
    // Taken before the load because BringPageSettingsInLine needs the panel as it was. The
    // window's panel no longer shows that once the file is open.
    const PageSettingsPanelState panelBefore{MainForm->PageSize_ComboBox->currentIndex(),
                                             int(MainForm->PageWidth_sDecimalSpinEdit->Value()),
                                             int(MainForm->PageHeight_sDecimalSpinEdit->Value())};
    QCOMPARE(panelBefore.PaperSizeItem, itemBefore);

    Load(TestFiles::Fixture(file));
    // On failure the recorded messages are printed, which tells why the load was refused.
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(u'\n')));

    QCOMPARE(MainForm->PageSize_ComboBox->currentIndex(), item);
    QCOMPARE(MainForm->RadioButton2->isChecked(), landscape);
    QCOMPARE(MainForm->RadioButton1->isChecked(), !landscape);
    QCOMPARE(MainForm->PageWidth_sDecimalSpinEdit->Text(), widthBox);
    QCOMPARE(MainForm->PageHeight_sDecimalSpinEdit->Text(), lengthBox);
    const TQRPage& page = MainForm->Zalt_QuickRep->Page();
    QCOMPARE(page.PaperSize(), paper);
    QCOMPARE(page.Width(), width);
    QCOMPARE(page.Length(), length);
    QCOMPARE(MainForm->X_sSpinEdit->MaxValue(), xMax);
    QCOMPARE(MainForm->Y_sSpinEdit->MaxValue(), yMax);
    QCOMPARE(MainForm->Zalt_QuickRep->size(), QSize(xMax, yMax));

    // The batch tool's page after a load is the window's.
    PageLayout read = LoadLayoutFile(TestFiles::Fixture(file));
    // Adjusts read.Page in place and returns the panel's new values. For Letter with A4 chosen,
    // the page read from the file becomes A4 here, just as it did in the window.
    const PageSettingsPanelState panel = BringPageSettingsInLine(read.Page, panelBefore);
    QCOMPARE(MainForm->Zalt_QuickRep->Page(), read.Page);
    QCOMPARE(panel.PaperSizeItem, item);
    QCOMPARE(QString::number(panel.WidthBox), widthBox);
    QCOMPARE(QString::number(panel.LengthBox), lengthBox);
}

void TestLayoutFiles::loadScrollsToOriginAndDeselects()
{
    BuildBusyPage();
    QVERIFY(MainForm->SelectedElement);
    Load(TestFiles::Fixture(QStringLiteral("a3_landscape.zif")));
    QVERIFY(m_boxes.isEmpty());
    // The page before was scrolled to 150 and 120, so zero shows that the load itself moved the
    // view.
    QCOMPARE(HBar()->value(), 0);
    QCOMPARE(VBar()->value(), 0);
    QCOMPARE(MainForm->SelectedElement, nullptr);
    QVERIFY(MainForm->Selection_Shape->isHidden());
    QCOMPARE(MainForm->X_sSpinEdit->Text(), QStringLiteral("1"));
    QCOMPARE(MainForm->Y_sSpinEdit->Text(), QStringLiteral("1"));

    const QList<TcxLabel*> elements = MainForm->Zalt_QuickRep->Elements();
    QCOMPARE(elements.size(), 2);
    // The frame is kept through the load and stays ahead of the new elements among the page's
    // children.
    QCOMPARE(MainForm->Zalt_QuickRep->children().first(), MainForm->Selection_Shape);
    QCOMPARE(elements[0]->Caption(), QStringLiteral("000100"));
    QCOMPARE(elements[1]->pos(), QPoint(1400, 1000));
    for (TcxLabel* e : elements) {
        // Loaded elements need the same handlers as created ones; without them they would show but
        // not react to the pointer.
        QVERIFY(e->OnMouseDown && e->OnMouseUp && e->OnMouseMove && e->OnClick);
        QCOMPARE(e->PopupMenu, nullptr);
    }
}

void TestLayoutFiles::loadedElementsAreEditable()
{
    Load(TestFiles::Fixture(QStringLiteral("example_a4.zif")));
    QVERIFY(m_boxes.isEmpty());
    const QList<TcxLabel*> elements = MainForm->Zalt_QuickRep->Elements();
    QCOMPARE(elements.size(), 1);
    TcxLabel* e = elements.first();
    QCOMPARE(e->Tag(), 1);
    // The file does contain a colour line, but loading it does not mark the colour as assigned.
    // This is why a later save leaves the line out.
    QVERIFY(!e->Element().StyleColorAssigned);

    // The element is gripped 4 right and 3 down from its corner. Releasing at (104, 203) on the
    // page therefore puts the corner at (100, 200).
    F::Press(F::At(e, QPoint(4, 3)));
    QCOMPARE(MainForm->SelectedElement, e);
    QCOMPARE(e->PopupMenu, MainForm->PopupMenu1);
    F::Move(F::OnPage(104, 203));
    F::Release(F::OnPage(104, 203));
    QCOMPARE(e->pos(), QPoint(100, 200));
    QVERIFY(MainForm->Selection_Shape->isVisible());
    // The frame must have followed the drag, not stayed where the element was pressed.
    QCOMPARE(MainForm->Selection_Shape->geometry(), e->geometry());

    // Loaded tags go on: the next element is the second.
    F::ClickWidget(MainForm->New_Button);
    QCOMPARE(MainForm->Zalt_QuickRep->Elements().last()->Tag(), 2);
}

void TestLayoutFiles::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("message");
    QTest::newRow("not an object") << "not_object.zif" << false << "OBJECT expected on line 1.";
    // The error comes only after two elements have been read, so this row catches a load that
    // changes the page while it is still reading.
    QTest::newRow("third element fails")
        << "colour_in_third_element.zif" << false
        << "Error reading TcxLabel.Colour: Property Colour does not exist.";
    // This message alone has a place for the path, which is known only once the test has its
    // folder.
    QTest::newRow("locked by another instance") << "example_a4.zif" << true << "Cannot open file %1.";
}

void TestLayoutFiles::failedLoadChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(bool, locked);
    QFETCH(QString, message);

    const QString path = InDir(file);
    QVERIFY(QFile::copy(TestFiles::Fixture(file), path));
    // Declared at the level of the whole test because the lock ends when the file is closed.
    QFile holder(path);
    if (locked) {
        QVERIFY(holder.open(QIODevice::ReadOnly));
        // flock locks belong to the open file, not to the process. A second opening by the window
        // meets the lock just as if another instance held it.
        QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
        message = message.arg(path);
    }

    BuildBusyPage();
    const WindowState before = WindowState::Now();
    QVERIFY(before.selected);
    // Guards the pointer checks below, which use the first element.
    QCOMPARE(before.elements.size(), 2);

    Load(path);

    QCOMPARE(m_boxes, QStringList{message});
    before.Check();
    // A failure in Check() does not end this test. If the elements were replaced, the old pointers
    // used below could be dangling.
    if (QTest::currentTestFailed())
        return;
    // The selection frame and the two elements; a half-loaded element left on the page would make
    // it more.
    QCOMPARE(MainForm->Zalt_QuickRep->children().size(), 3);
    // The elements still answer the pointer.
    HBar()->setValue(0);
    // The view goes back to the origin so that the first element, at (40, 50), is in sight for the
    // press.
    VBar()->setValue(0);
    F::Press(F::At(before.elements.first(), QPoint(2, 2)));
    QCOMPARE(MainForm->SelectedElement, before.elements.first());
    // Ends the press, so that no drag is left under way when the window closes.
    F::Release(F::At(before.elements.first(), QPoint(2, 2)));
}

void TestLayoutFiles::saveLoadSaveDropsOnlyStyleColor()
{
    F::Create(31, 22);
    MainForm->StartVal_Edit->setText(QStringLiteral(""));
    F::Create(300, 400);
    // The custom item is chosen first, and then the width and length are typed for it.
    F::Pick(MainForm->PageSize_ComboBox, 2);
    F::TypeInto(MainForm->PageWidth_sDecimalSpinEdit, QStringLiteral("150"));
    F::TypeInto(MainForm->PageHeight_sDecimalSpinEdit, QStringLiteral("200"));
    F::LeaveBox();
    MainForm->RadioButton2->click();

    const QString first = InDir(QStringLiteral("first.zif"));
    const QString second = InDir(QStringLiteral("second.zif"));
    Save(first);
    // Clears the page between the two saves, so the second file can hold only what the load
    // brought back.
    F::RunCommand(MainForm->N3);
    Load(first);
    Save(second);
    QVERIFY(m_boxes.isEmpty());

    const QByteArray a = TestFiles::ReadAll(first);
    const QByteArray b = TestFiles::ReadAll(second);
    // Both created elements carry the colour line in the first file; otherwise its absence from
    // the second would prove nothing.
    QCOMPARE(a.count("Style.Color = clWhite"), 2);
    QVERIFY(!b.contains("Style.Color"));
    // Apart from that line the round trip must be exact, including the custom size and the
    // orientation.
    QCOMPARE(b, WithoutStyleColor(a));
    QVERIFY(a.contains("  Page.PaperSize = Custom\r\n"));
    QVERIFY(a.contains("  Page.Orientation = poLandscape\r\n"));
}

// A file name shows as it is written: one that reads as markup draws no
// heading in the error box of Сохранить or Загрузить.
void TestLayoutFiles::fileNameInErrorBoxIsText_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("message");
    QTest::newRow("Сохранить into a missing folder") << true << "Cannot create file %1.";
    QTest::newRow("Загрузить a locked file") << false << "Cannot open file %1.";
}

void TestLayoutFiles::fileNameInErrorBoxIsText()
{
    QFETCH(bool, saving);
    QFETCH(QString, message);
    // "</h1>" makes "<h1>BIG<" a folder: missing for Сохранить, holding a
    // file that another instance has locked for Загрузить.
    const QString path = InDir(QStringLiteral("<h1>BIG</h1>.zif"));
    // Stays unused when saving. When loading, it must outlive the command, since closing it would
    // release the lock.
    QFile holder(path);
    if (!saving) {
        // The slash splits the name into the folder "<h1>BIG<" and the file "h1>.zif".
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("<h1>BIG<")));
        QVERIFY(QFile::copy(TestFiles::Fixture(QStringLiteral("example_a4.zif")), path));
        QVERIFY(holder.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    }

    // The box itself this time, not the text it is given.
    TApplication::ExceptionHook = nullptr;
    // The format starts as AutoText, so the final comparison fails if no box was ever shown.
    struct Shown
    {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
    };
    // Shared with the handler, which runs later from the box's event loop.
    const auto shown = std::make_shared<Shown>();
    AnswerFile(path);
    // Arranged after the file dialog's answer and before the command, because the error box
    // appears while the command is still running. Closing it with done() lets the command return.
    F::AnswerDialog<QMessageBox>([shown](QMessageBox* box) {
        shown->text = box->text();
        shown->format = box->textFormat();
        box->done(QMessageBox::Ok);
    });
    F::RunCommand(saving ? MainForm->N5 : MainForm->N6);

    QCOMPARE(shown->text, message.arg(path));
    // With plain text the markup in the path is shown letter for letter. AutoText would let Qt
    // guess and might draw it as a heading.
    QCOMPARE(shown->format, Qt::PlainText);
}

ZIFFERON_GUI_TEST_MAIN(TestLayoutFiles)
#include "test_layout_files.moc"
