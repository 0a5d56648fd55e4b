// Печать → "Допечатать ..." and "Следующие номера", driven through the
// window's own widgets and printed through a scheduler of the test's own.

#include "tests/support/BatchProcess.h"
#include "tests/support/MainWindowFixture.h"
#include "window/dialogs/TReprint_Form.h"
#include "window/controls/TTypedSpinBox.h"
#include "report/TPrintEngine.h"
#include "tests/support/PrintingWindowTest.h"
#include "tests/support/TestFiles.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

namespace {

using F = MainWindowFixture;

// Zero-fills to at least six digits in base 10, so 0 gives "000000" and 436 gives "000436"; a
// longer number keeps all its digits.
QString pageValue(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// Types the start value right after creating the element, while StartVal_Edit is still editing the
// new one. Gives null when no element was made, so callers wrap the call in QVERIFY.
TcxLabel* addElement(const QString& text, int x = 120, int y = 80)
{
    TcxLabel* element = F::Create(x, y);
    if (element)
        F::TypeInto(MainForm->StartVal_Edit, text);
    return element;
}

// Leaves the box after typing, so the count is a finished entry before the caller goes on.
void setPages(int pages)
{
    F::TypeInto(MainForm->PageCount_sSpinEdit, QString::number(pages));
    F::LeaveBox();
}

// The next reprint dialog: the sheets typed into its boxes, what it
// previews then, and OK.
void AnswerReprint(int from, int to, QString* preview, bool accept = true)
{
    // Must be called before the action that opens the dialog. The handler runs after this function
    // has returned, so it copies its arguments; the string behind preview has to live until the
    // dialog is answered.
    F::AnswerDialog<TReprint_Form>([=](TReprint_Form* form) {
        F::TypeInto(form->FromSheet_SpinEdit, QString::number(from));
        F::TypeInto(form->ToSheet_SpinEdit, QString::number(to));
        *preview = form->Values_Label->text();
        // Looked up after the preview text is read, because the click below may close the form.
        auto* buttons = form->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
    });
}

} // namespace

// Every test function gets a newly opened window, while one scheduler serves the whole class. Its
// job list therefore grows from row to row, and the tests that print remember the job count first
// and look only at what was added.
class TestReprintAndNextNumbers : public PrintingWindowTest
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A failure here makes Qt Test skip all the test functions, and the scheduler's own error
        // text is what gets reported.
        QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init() { openWindow(0); }
    void cleanup() { closeWindow(); }

    // A jam at sheet 437 of 1000: sheets 437-450 again, with the numbers
    // they carried, titled by the run's own sheet numbers.
    void reprint_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<QString>("preview");
        // The 14 sheets are cut into tens from the first reprinted sheet, not from the run's own
        // job borders: 437-446 holds ten, 447-450 the remaining four.
        const QStringList two { "Нумерация с 437 по 446", "Нумерация с 447 по 450" };
        // Progress counts jobs, not sheets: the first of two jobs gives 50%, though it carries 10
        // of the 14 sheets.
        const QStringList twoSteps { "Отправлено на печать 50%", "Отправлено на печать 100%" };
        const QStringList one { "Нумерация с 437 по 450" };
        const QStringList oneStep { "Отправлено на печать 100%" };
        // Sheet n carries start + n - 1. From 000000, sheets 437 and 450 give 436 and 449; from 5
        // they give 441 and 454.
        QTest::newRow("jobs of ten")
            << false << false << two << twoSteps << "000436 … 000449\n441 … 454";
        // Reversed, sheet n of 1000 carries start + 1000 - n: 563 down to 550 from 000000, and 568
        // down to 555 from 5.
        QTest::newRow("jobs of ten, reversed")
            << false << true << two << twoSteps << "000563 … 000550\n568 … 555";
        QTest::newRow("one job") << true << false << one << oneStep << "000436 … 000449\n441 … 454";
        QTest::newRow("one job, reversed")
            << true << true << one << oneStep << "000563 … 000550\n568 … 555";
    }

    void reprint()
    {
        QFETCH(bool, single);
        QFETCH(bool, reverse);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, progress);
        QFETCH(QString, preview);
        // Tag 2 is placed first: the preview lists the elements by tag.
        QVERIFY(addElement(QStringLiteral("5"), 300, 300));
        QVERIFY(addElement(pageValue(0)));
        const QList<TcxLabel*> elements = MainForm->Zalt_QuickRep->Elements();
        QCOMPARE(elements.size(), 2);
        QCOMPARE(elements[0]->Tag(), 1); // the first made, with "5"
        // Swapping the tags puts the element starting at 000000 first in the preview, although it
        // was made second.
        elements[0]->SetTag(2);
        elements[1]->SetTag(1);
        setPages(1000);
        MainForm->SingleTaskPrinting_CheckBox->setChecked(single);
        MainForm->ReverseMode_CheckBox->setChecked(reverse);

        // Jobs of earlier rows are still listed by the shared scheduler; this count marks where
        // the new ones begin.
        const qsizetype before = m_cups->Jobs().size();
        QString shown;
        // Set up before the trigger below, which opens the dialog this answers.
        AnswerReprint(437, 450, &shown);
        MainForm->Reprint_Action->trigger();
        QCOMPARE(shown, preview);
        QVERIFY(MainForm->PrintEngine);
        QStringList reported;
        // Connected as soon as the engine exists and before the waits below run the event loop, so
        // that the first step is caught too. The text is read from the status bar at each signal,
        // which checks what the operator sees.
        connect(MainForm->PrintEngine, &TPrintEngine::ShowPrintProgress, this,
            [&reported] { reported << MainForm->StatusBar->PanelText(1); });
        // Like Start: the button stops the run, and no second run starts.
        QCOMPARE(MainForm->StartPause_Button->text(), QStringLiteral("Стоп"));
        QVERIFY(!MainForm->Reprint_Action->isEnabled());
        // The wait also runs the event loop, through which the run and its progress signals
        // advance; nothing about the jobs can be checked before it ends.
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive(), 60000);
        QTRY_VERIFY(MainForm->Reprint_Action->isEnabled());
        QCOMPARE(MainForm->StartPause_Button->text(), QStringLiteral("Старт"));
        QCOMPARE(m_boxes, QStringList());
        QCOMPARE(reported, progress);

        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QStringList names;
        QList<int> printed;
        for (const PrivateCups::Job& job : jobs) {
            names << job.Name;
            const int pages = PrivateCups::PdfPageCount(job.DocumentPath);
            for (int page = 1; page <= pages; ++page) {
                // With two elements on the layout, a sheet must hold exactly two words. The first
                // is the value of the element that starts at 000000, and toInt drops its zeros:
                // "000436" becomes 436.
                const QStringList words
                    = PrivateCups::PdfText(job.DocumentPath, page)
                          .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
                QVERIFY2(words.size() == 2, qPrintable(words.join(' ')));
                printed << words.first().toInt();
            }
        }
        QCOMPARE(names, titles);
        // One list over all the jobs, so a sheet lost, doubled or out of order at the border
        // between two jobs shows up. Sheet 437 is expected to carry 436, or 1000 - 437 = 563 when
        // reversed.
        QList<int> expected;
        for (int sheet = 437; sheet <= 450; ++sheet)
            expected << (reverse ? 1000 - sheet : sheet - 1);
        QCOMPARE(printed, expected);
    }

    // Both boxes within the page count; Cancel prints nothing.
    void reprintBoxes()
    {
        QVERIFY(addElement(pageValue(0)));
        setPages(20);
        const qsizetype before = m_cups->Jobs().size();
        // Untouched, the dialog covers the whole run: 20 sheets from 000000 end at 000019. Typing
        // 15 as the first sheet moves only the start of the range, to 000014.
        F::AnswerDialog<TReprint_Form>([](TReprint_Form* form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Допечатать"));
            QCOMPARE(form->FromSheet_SpinEdit->maximum(), 20);
            QCOMPARE(form->ToSheet_SpinEdit->value(), 20);
            QCOMPARE(form->Values_Label->text(), QStringLiteral("000000 … 000019"));
            F::TypeInto(form->FromSheet_SpinEdit, QStringLiteral("15"));
            QCOMPARE(form->Values_Label->text(), QStringLiteral("000014 … 000019"));
            form->reject();
        });
        MainForm->Reprint_Action->trigger();
        // The window is new for this test, so an engine could only come from the dialog that was
        // just cancelled.
        QVERIFY(!MainForm->PrintEngine);
        QCOMPARE(m_cups->Jobs().size(), before);
        QCOMPARE(m_boxes, QStringList());
    }

    // What the boxes show is what would print: a sheet outside the run, or
    // "по лист" below "С листа", keeps OK disabled, Enter included, and the
    // line says why; nothing reaches the scheduler. The line follows the
    // text again once it is good.
    void reprintRefusesWhatItCannotPrint_data()
    {
        // The sheets are kept as text, since two of the rows lie outside the range the boxes
        // accept.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");
        QTest::newRow("по лист below С листа")
            << "20" << "10" << "«по лист» не может быть меньше «С листа»";
        // 1001 and, in the next row, 0 are the nearest numbers outside 1 to 1000, so both borders
        // are tested.
        QTest::newRow("beyond the page count")
            << "3" << "1001" << "«по лист»: номер листа от 1 до 1000";
        QTest::newRow("С листа 0") << "0" << "5" << "«С листа»: номер листа от 1 до 1000";
    }

    void reprintRefusesWhatItCannotPrint()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        QVERIFY(addElement(pageValue(100)));
        setPages(1000);
        const qsizetype before = m_cups->Jobs().size();
        QStringList seen;
        QList<bool> ok;
        bool closedByEnter = false;
        // What the dialog shows is collected here and compared once it has closed, so a mismatch
        // cannot keep reject() from being reached.
        F::AnswerDialog<TReprint_Form>([&](TReprint_Form* form) {
            QPushButton* okButton
                = form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            F::TypeInto(form->FromSheet_SpinEdit, from);
            F::TypeInto(form->ToSheet_SpinEdit, to);
            // The boxes' own text is noted with the reason, as in "20-10|...", to show that a
            // refused number stays as typed and is not moved to the nearest limit.
            seen << form->FromSheet_SpinEdit->text() + QLatin1Char('-')
                    + form->ToSheet_SpinEdit->text() + QLatin1Char('|') + form->Values_Label->text();
            ok << okButton->isEnabled();
            // Enter and a click on OK are both tried before visibility is read, so closedByEnter
            // turns true if either one closes the dialog.
            QTest::keyClick(form->ToSheet_SpinEdit, Qt::Key_Return);
            QTest::mouseClick(okButton, Qt::LeftButton);
            closedByEnter = !form->isVisible();
            // Good values again: the line follows the boxes' text.
            F::TypeInto(form->FromSheet_SpinEdit, QStringLiteral("20"));
            // From 000100, sheet 20 carries 119 and sheet 29 carries 128.
            F::TypeInto(form->ToSheet_SpinEdit, QStringLiteral("29"));
            seen << form->Values_Label->text();
            ok << okButton->isEnabled();
            form->reject();
        });
        F::RunCommand(MainForm->Reprint_Action);
        QVERIFY(!closedByEnter);
        QCOMPARE(seen,
            (QStringList { from + QLatin1Char('-') + to + QLatin1Char('|') + reason,
                QStringLiteral("000119 … 000128") }));
        QCOMPARE(ok, (QList<bool> { false, true }));
        QVERIFY(!MainForm->PrintEngine);
        QCOMPARE(m_boxes, QStringList());
        // Gives a job sent by mistake time to arrive; counting at once could miss it.
        QTest::qWait(200);
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    // A start that cannot be counted fails as Start does: the error box, no run.
    void reprintFailsAsStartDoes()
    {
        QVERIFY(addElement(QStringLiteral("abc")));
        setPages(20);
        QString shown;
        // Sheets 3 and 4 lie within the 20, so the start value alone is at fault. The preview line
        // gives the message without a full stop, the error box with one.
        AnswerReprint(3, 4, &shown);
        MainForm->Reprint_Action->trigger();
        QCOMPARE(shown, QStringLiteral("'abc' is not a valid integer value"));
        QVERIFY(!MainForm->PrintEngine);
        QCOMPARE(m_boxes, QStringList { "'abc' is not a valid integer value." });
        QCOMPARE(MainForm->StartPause_Button->text(), QStringLiteral("Старт"));
    }

    void nextNumbers_data()
    {
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("next"); // empty: refused
        QTest::addColumn<QString>("box"); // as the error box shows it
        // The last of 500 sheets carries 499, so the next run starts at 500.
        QTest::newRow("500 pages")
            << QStringList { "000000" } << 500 << false << QStringList { "000500" } << QString();
        QTest::newRow("forward even when reversed")
            << QStringList { "000000" } << 500 << true << QStringList { "000500" } << QString();
        // Each value keeps its own width: 0099 + 2 becomes 0101 in four digits, and 7 + 2 becomes
        // 9 without padding.
        QTest::newRow("leading zeros kept") << QStringList { "0099", "7" } << 2 << false
                                            << QStringList { "0101", "9" } << QString();
        // One bad value refuses the whole command: 000001 could become 000004 but has to stay as
        // it was.
        QTest::newRow("not a number") << QStringList { "000001", "abc" } << 3 << false
                                      << QStringList {} << "'abc' is not a valid integer value.";
        // 2147483647 is the largest signed 32-bit number, so even one page more cannot be stored;
        // the second element must stay unchanged too.
        QTest::newRow("32-bit limit")
            << QStringList { "2147483647", "000001" } << 1 << false << QStringList {}
            << "'2147483647' cannot be counted up: the next number does not fit in 32 bits.";
    }

    void nextNumbers()
    {
        QFETCH(QStringList, starts);
        QFETCH(int, pages);
        QFETCH(bool, reverse);
        QFETCH(QStringList, next);
        QFETCH(QString, box);
        for (int i = 0; i < starts.size(); ++i)
            QVERIFY(addElement(starts[i], 50 + 150 * i, 60));
        setPages(pages);
        MainForm->ReverseMode_CheckBox->setChecked(reverse);
        const QList<TcxLabel*> elements = MainForm->Zalt_QuickRep->Elements();
        // Selects the first element, because StartVal_Edit shows the selected one and is compared
        // with the first value below. Two pixels in from the corner is inside the element.
        F::Click(F::OnPage(elements.first()->Left() + 2, elements.first()->Top() + 2));
        QCOMPARE(MainForm->SelectedElement, elements.first());

        MainForm->NextNumbers_Action->trigger();
        // An empty list marks a refusal, after which all captions must still be the starts.
        const QStringList expected = next.isEmpty() ? starts : next;
        QStringList captions;
        for (const TcxLabel* element : elements)
            captions << element->Caption();
        QCOMPARE(captions, expected);
        QCOMPARE(MainForm->StartVal_Edit->text(), expected.first());
        QCOMPARE(m_boxes, box.isEmpty() ? QStringList() : QStringList { box });
    }

    // advance writes what Save writes after "Следующие номера".
    void advanceWritesWhatSaveWrites()
    {
        QVERIFY(addElement(QStringLiteral("0099"), 40, 50));
        QVERIFY(addElement(QStringLiteral("-3"), 300, 500));
        setPages(250);
        const QString today = m_dir.filePath(QStringLiteral("today.zif"));
        const QString window = m_dir.filePath(QStringLiteral("window.zif"));
        const QString batch = m_dir.filePath(QStringLiteral("batch.zif"));
        // Both ways begin from this one file, so the window's result goes to a name of its own and
        // leaves today.zif as the batch tool's input.
        save(today);
        // As the operator does the next morning: load, continue, save.
        fileDialog(today, MainForm->N6);
        QCOMPARE(MainForm->Zalt_QuickRep->Elements().size(), 2);
        MainForm->NextNumbers_Action->trigger();
        save(window);
        QCOMPARE(m_boxes, QStringList());

        const BatchProcess::Outcome r
            = BatchProcess::Run({ "advance", today, "--pages", "250", "--output", batch });
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.code, 0);
        // 99 + 250 = 349 in four digits, and -3 + 250 = 247.
        QCOMPARE(r.out, QByteArray("0349\t247\n"));
        const QByteArray written = TestFiles::ReadAll(window);
        // Without this check, two files that both kept the old numbers would also compare equal.
        QVERIFY(written.contains("Caption = '0349'"));
        QCOMPARE(TestFiles::ReadAll(batch), written);
    }

private:
    static void fileDialog(const QString& path, QAction* command)
    {
        // The answer has to be waiting before the command is triggered, since the command opens
        // the dialog.
        F::AnswerFileDialog(path);
        command->trigger();
    }

    static void save(const QString& path)
    {
        fileDialog(path, MainForm->N5);
        QVERIFY(QFile::exists(path));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output is included below, after the complete
// class.
ZIFFERON_GUI_TEST_MAIN(TestReprintAndNextNumbers)
#include "test_reprint_and_next_numbers.moc"
