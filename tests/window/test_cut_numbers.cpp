#include "tests/support/BatchProcess.h"
#include "tests/support/MainWindowFixture.h"
#include "window/dialogs/TCutNumbers_Form.h"
#include "window/controls/TTypedSpinBox.h"
#include "tests/support/TestFiles.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>

using F = MainWindowFixture;

namespace {

// What the dialog showed before it was answered.
struct Seen
{
    int minimum = -1;
    int maximum = -1;
    int value = -1;
    QStringList shownPerChoice; // the result text for each choice made
    QList<bool> okPerChoice;
};

// Answers the next cut-numbers dialog: makes each choice in turn, noting what
// the dialog shows, then presses OK or Cancel.
void AnswerCutNumbers(Seen& seen, const QList<int>& choices, bool ok)
{
    F::AnswerDialog<TCutNumbers_Form>([&seen, choices, ok](TCutNumbers_Form* dialog) {
        seen.minimum = dialog->PerTicket_SpinEdit->minimum();
        seen.maximum = dialog->PerTicket_SpinEdit->maximum();
        seen.value = dialog->PerTicket_SpinEdit->value();
        for (const int choice : choices) {
            F::TypeInto(dialog->PerTicket_SpinEdit, QString::number(choice));
            seen.shownPerChoice.append(dialog->Result_Memo->toPlainText());
            seen.okPerChoice.append(dialog->Buttons->button(QDialogButtonBox::Ok)->isEnabled());
        }
        const auto which = ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        QTest::mouseClick(dialog->Buttons->button(which), Qt::LeftButton);
    });
}

// The 2 x 2 grid, created lower right, upper left, lower left, upper right.
const QList<QPoint> Grid { { 420, 600 }, { 60, 80 }, { 60, 600 }, { 420, 80 } };

QString captionAt(const QPoint& spot)
{
    for (TcxLabel* label : MainForm->Zalt_QuickRep->Elements()) {
        if (label->Left() == spot.x() && label->Top() == spot.y())
            return label->Caption();
    }
    return QStringLiteral("(none)");
}

// Captions in reading order of the grid: upper left, upper right, lower left,
// lower right.
QStringList gridCaptions()
{
    return { captionAt(Grid[1]), captionAt(Grid[3]), captionAt(Grid[2]), captionAt(Grid[0]) };
}

} // namespace

class TestCutNumbers : public QObject
{
    Q_OBJECT

    QStringList m_errors;
    QTemporaryDir m_dir;

    void createGrid(const QString& start)
    {
        MainForm->StartVal_Edit->setText(start);
        for (const QPoint& spot : Grid)
            QVERIFY(F::Create(spot.x(), spot.y()));
    }

private slots:
    void init()
    {
        // After opening: the window's own note that it found no printer is
        // not this test's business.
        F::Open();
        m_errors.clear();
        TApplication::ExceptionHook = [this](const QString& text) { m_errors << text; };
    }

    void cleanup()
    {
        F::Close();
        TApplication::ExceptionHook = nullptr;
    }

    void menuItem()
    {
        const QList<QAction*> items = MainForm->Print_Menu->actions();
        QVERIFY(items.contains(MainForm->CutNumbers_Action));
        QCOMPARE(MainForm->CutNumbers_Action->text(), QStringLiteral("Номера для резки ..."));
    }

    // Four tickets, 250 sheets: the piles run 0001-0250, 0251-0500, and so
    // on, in reading order whatever order the elements were made in.
    void fourTickets()
    {
        createGrid(QStringLiteral("0001"));
        TcxLabel* selected = MainForm->SelectedElement; // upper right, made last
        MainForm->PageCount_sSpinEdit->SetValue(250);

        Seen seen;
        AnswerCutNumbers(seen, { 1 }, true);
        F::RunCommand(MainForm->CutNumbers_Action);

        QCOMPARE(seen.minimum, 1);
        QCOMPARE(seen.maximum, 4);
        QCOMPARE(seen.value, 1);
        QCOMPARE(seen.shownPerChoice.first(),
            QStringLiteral("1: 0001 – 0250\n2: 0251 – 0500\n3: 0501 – 0750\n4: 0751 – 1000"));
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(gridCaptions(), (QStringList { "0001", "0251", "0501", "0751" }));
        // The panel shows the selected element's new start.
        QCOMPARE(MainForm->SelectedElement, selected);
        QCOMPARE(MainForm->StartVal_Edit->text(), QStringLiteral("0251"));
    }

    // A ticket and its stub side by side show the same number; a choice that
    // does not divide the four elements is refused in the dialog.
    void ticketsWithStubs()
    {
        createGrid(QStringLiteral("000001"));
        MainForm->PageCount_sSpinEdit->SetValue(100);

        Seen seen;
        AnswerCutNumbers(seen, { 3, 2 }, true);
        F::RunCommand(MainForm->CutNumbers_Action);

        QCOMPARE(seen.shownPerChoice,
            (QStringList {
                QStringLiteral(
                    "Элементов на листе: 4, элементов на билете: 3 — 4 не делится на 3."),
                QStringLiteral("1: 000001 – 000100\n2: 000101 – 000200") }));
        QCOMPARE(seen.okPerChoice, (QList<bool> { false, true }));
        QCOMPARE(gridCaptions(), (QStringList { "000001", "000001", "000101", "000101" }));
    }

    // What the box shows is what is used: a number outside 1 to 4 typed in
    // keeps OK disabled and says why, Enter included; the next good one counts.
    void choiceOutsideTheBoxIsRefused()
    {
        createGrid(QStringLiteral("000001"));
        MainForm->PageCount_sSpinEdit->SetValue(100);
        QStringList shown;
        QList<bool> ok;
        bool closedByEnter = false;
        F::AnswerDialog<TCutNumbers_Form>([&](TCutNumbers_Form* dialog) {
            QPushButton* okButton = dialog->Buttons->button(QDialogButtonBox::Ok);
            for (const QString typed : { "0", "9", "2" }) {
                F::TypeInto(dialog->PerTicket_SpinEdit, typed);
                shown << dialog->PerTicket_SpinEdit->text() + QLatin1Char('|')
                        + dialog->Result_Memo->toPlainText();
                ok << okButton->isEnabled();
                if (typed != u"2") {
                    QTest::keyClick(dialog->PerTicket_SpinEdit, Qt::Key_Return);
                    closedByEnter = closedByEnter || !dialog->isVisible();
                }
            }
            if (dialog->isVisible())
                QTest::mouseClick(okButton, Qt::LeftButton);
        });
        F::RunCommand(MainForm->CutNumbers_Action);

        QVERIFY(!closedByEnter);
        QCOMPARE(shown,
            (QStringList { QStringLiteral("0|Элементов на билете: от 1 до 4"),
                QStringLiteral("9|Элементов на билете: от 1 до 4"),
                QStringLiteral("2|1: 000001 – 000100\n2: 000101 – 000200") }));
        QCOMPARE(ok, (QList<bool> { false, false, true }));
        QCOMPARE(gridCaptions(), (QStringList { "000001", "000001", "000101", "000101" }));
    }

    void cancelChangesNothing()
    {
        createGrid(QStringLiteral("0001"));
        MainForm->PageCount_sSpinEdit->SetValue(250);
        Seen seen;
        AnswerCutNumbers(seen, { 1 }, false);
        F::RunCommand(MainForm->CutNumbers_Action);
        QCOMPARE(gridCaptions(), (QStringList { "0001", "0001", "0001", "0001" }));
    }

    // A start that is not a number or a pile beyond the 32-bit limit: the
    // error box, and every element keeps its start.
    void failures_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "12a" << 10 << "'12a' is not a valid integer value.";
        QTest::newRow("32-bit limit")
            << "2147483000" << 250
            << "'2147483647' cannot be counted up: the next number does not fit in 32 bits.";
    }

    void failures()
    {
        QFETCH(QString, start);
        QFETCH(int, pages);
        QFETCH(QString, message);
        createGrid(start);
        MainForm->PageCount_sSpinEdit->SetValue(pages);

        Seen seen;
        AnswerCutNumbers(seen, { 1 }, true);
        F::RunCommand(MainForm->CutNumbers_Action);

        QCOMPARE(seen.shownPerChoice, QStringList { message });
        QCOMPARE(m_errors, QStringList { message });
        QCOMPARE(gridCaptions(), (QStringList { start, start, start, start }));
        QCOMPARE(MainForm->StartVal_Edit->text(), start);
    }

    // Load, the command, Save: the same bytes as the batch tool's stack.
    void saveMatchesBatchStack()
    {
        QVERIFY(m_dir.isValid());
        const QString fixture = TestFiles::Fixture(QStringLiteral("ticket_sheet_2x2.zif"));
        const QString saved = QDir(m_dir.path()).filePath(QStringLiteral("window.zif"));
        const QString batch = QDir(m_dir.path()).filePath(QStringLiteral("batch.zif"));
        QVERIFY(QFile::copy(fixture, batch));

        F::AnswerFileDialog(fixture);
        F::RunCommand(MainForm->N6);
        QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 4);
        MainForm->PageCount_sSpinEdit->SetValue(300);
        Seen seen;
        AnswerCutNumbers(seen, { 2 }, true);
        F::RunCommand(MainForm->CutNumbers_Action);
        F::AnswerFileDialog(saved);
        F::RunCommand(MainForm->N5);
        QVERIFY(m_errors.isEmpty());

        const BatchProcess::Outcome r
            = BatchProcess::Run({ "stack", batch, "--pages", "300", "--per-ticket", "2" });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QByteArray("1\t0001\t0300\n2\t0301\t0600\n"));

        const QByteArray fromWindow = TestFiles::ReadAll(saved);
        QVERIFY(fromWindow.contains("Caption = '0301'"));
        QCOMPARE(TestFiles::ReadAll(batch), fromWindow);
    }
};

ZIFFERON_GUI_TEST_MAIN(TestCutNumbers)
#include "test_cut_numbers.moc"
