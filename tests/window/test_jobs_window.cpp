// Печать → "Задания ...": the jobs of the window's runs followed to their end
// on a scheduler of the test's own, the box naming sheets not printed,
// "Допечатать ненапечатанное" and the report.

#include "printing/PrintPlan.h"
#include "scheduler/JobFollower.h"
#include "tests/support/CsvRows.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PrintingWindowTest.h"
#include "tests/support/TestFiles.h"
#include "window/dialogs/TJobsCommand.h"
#include "window/dialogs/TJobs_Form.h"
#include "window/dialogs/TSheetCommands.h"
#include "window/dialogs/TSheetPreview_Form.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace {

using F = MainWindowFixture;

QString pageValue(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

void setPages(int pages)
{
    F::TypeInto(MainForm->PageCount_sSpinEdit, QString::number(pages));
    F::LeaveBox();
}

void pickPrinter(const QString& name)
{
    F::Pick(MainForm->ComboBox1, MainForm->ComboBox1->findText(name));
}

JobFollower* follower()
{
    return MainForm->JobsCommand->Follower;
}

// The lines of every box that told of sheets not printed, in order.
QStringList noticeLines()
{
    QStringList lines;
    for (const QMessageBox* box :
        MainForm->findChildren<QMessageBox*>(QStringLiteral("NotPrinted_Box")))
        lines += box->text().split(QLatin1Char('\n'));
    return lines;
}

// The numbers the sheets of the spooled jobs carry, sheet by sheet.
QList<int> printedNumbers(const QList<PrivateCups::Job>& jobs)
{
    QList<int> numbers;
    for (const PrivateCups::Job& job : jobs) {
        const int pages = PrivateCups::PdfPageCount(job.DocumentPath);
        for (int page = 1; page <= pages; ++page)
            numbers << PrivateCups::PdfText(job.DocumentPath, page).trimmed().toInt();
    }
    return numbers;
}

// The state cells of the rows, newest first.
QStringList stateCells(const TJobs_Form* form)
{
    QStringList cells;
    for (int row = 0; row < form->Jobs_List->topLevelItemCount(); ++row)
        cells << form->Jobs_List->topLevelItem(row)->text(6);
    return cells;
}

} // namespace

class TestJobsWindow : public PrintingWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString()));
        QVERIFY2(m_cups->AddFailingPrinter(QStringLiteral("Fail"), {}),
            qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        openWindow(0);
        follower()->SetPeriod(50);
    }

    void cleanup() { closeWindow(); }

    // A queue aborts chosen jobs of a run: the box names exactly their
    // sheets; with the layout changed and saved since, "Допечатать
    // ненапечатанное" on a good queue sends exactly those sheets with the
    // run's own numbers; the report lists every job with its final state.
    void notPrintedSheets_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QList<int>>("missing"); // sheets, first and last of each range
        QTest::newRow("third job of 40")
            << QStringList { "Нумерация с 21 по 30" } << 40 << false << QList<int> { 21, 30 };
        QTest::newRow("first and third of 25, reversed") << QStringList { "Нумерация с 1 по 10",
            "Нумерация с 21 по 25" } << 25 << true << QList<int> { 1, 10, 21, 25 };
    }

    void notPrintedSheets()
    {
        QFETCH(QStringList, failing);
        QFETCH(int, pages);
        QFETCH(bool, reverse);
        QFETCH(QList<int>, missing);
        // Files of this row only: an existing one would ask before replacing.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(m_cups->SetFailingTitles(QStringLiteral("Fail"), failing));
        QVERIFY(F::Create(120, 80));
        F::TypeInto(MainForm->StartVal_Edit, pageValue(1));
        setPages(pages);
        MainForm->ReverseMode_CheckBox->setChecked(reverse);
        pickPrinter(QStringLiteral("Fail"));

        const qsizetype before = m_cups->Jobs().size();
        MainForm->StartPause_Button->click();
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive(), 60000);
        const int runJobs = (pages + 9) / 10;
        QCOMPARE(follower()->Records().size(), std::size_t(runJobs));
        QTRY_VERIFY_WITH_TIMEOUT(follower()->AllEnded(), 30000);

        QStringList expected;
        for (const JobRecord& record : follower()->Records()) {
            if (!failing.contains(record.Title)) {
                QCOMPARE(record.JobState, JobRecord::State::Completed);
                continue;
            }
            QCOMPARE(record.JobState, JobRecord::State::Aborted);
            QVERIFY(!record.Reason.isEmpty());
            expected << QStringLiteral(
                "Не напечатаны листы %1–%2 (задание «%3» на принтере Fail прервано: %4)")
                            .arg(record.FirstSheet)
                            .arg(record.LastSheet)
                            .arg(record.Title, record.Reason);
        }
        QTRY_COMPARE(noticeLines(), expected);
        QCOMPARE(m_boxes, QStringList());
        // The operator reads the boxes and comes back to the window.
        for (QMessageBox* box :
            MainForm->findChildren<QMessageBox*>(QStringLiteral("NotPrinted_Box")))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        MainForm->activateWindow();
        QTRY_VERIFY(MainForm->isActiveWindow());

        // The window's layout changes and is saved; the run keeps its own.
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("900000"));
        setPages(pages + 7);
        MainForm->ReverseMode_CheckBox->setChecked(!reverse);
        F::AnswerFileDialog(dir.filePath(QStringLiteral("changed.zif")));
        F::RunCommand(MainForm->N5);
        pickPrinter(QStringLiteral("Zifferon_A"));

        // Shortcuts reach the active window only.
        MainForm->activateWindow();
        QTRY_VERIFY(MainForm->isActiveWindow());
        QTest::keyClick(MainForm, Qt::Key_J, Qt::ControlModifier);
        TJobs_Form* form = MainForm->JobsCommand->Form();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->Jobs_List->topLevelItemCount(), runJobs);
        // Newest first.
        QCOMPARE(form->Jobs_List->topLevelItem(0)->text(0), follower()->Records().back().Title);
        QVERIFY(form->ReprintNotPrinted_Button->isEnabled());
        const qsizetype sent = m_cups->Jobs().size();
        QCOMPARE(sent, before + runJobs);
        QTest::mouseClick(form->ReprintNotPrinted_Button, Qt::LeftButton);
        QVERIFY(MainForm->PrintRunActive());
        QVERIFY(!form->ReprintNotPrinted_Button->isEnabled()); // refused while a run prints

        QStringList titles;
        QList<int> numbers;
        for (qsizetype i = 0; i < missing.size(); i += 2) {
            titles += PrintPlan::RangeJobs(missing[i], missing[i + 1], 10).front().Title;
            for (int sheet = missing[i]; sheet <= missing[i + 1]; ++sheet)
                numbers << (reverse ? pages + 1 - sheet : sheet);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            m_cups->Jobs().size() == sent + titles.size() && !MainForm->PrintRunActive(), 60000);
        const QList<PrivateCups::Job> reprinted = m_cups->Jobs().mid(sent);
        QStringList names;
        for (const PrivateCups::Job& job : reprinted) {
            names << job.Name;
            QCOMPARE(job.Printer, QStringLiteral("Zifferon_A"));
        }
        QCOMPARE(names, titles);
        QCOMPARE(printedNumbers(reprinted), numbers);

        // The report: every job, run and reprint, with its final state.
        QTRY_VERIFY_WITH_TIMEOUT(follower()->AllEnded(), 30000);
        const QString report = dir.filePath(QStringLiteral("jobs.csv"));
        F::AnswerFileDialog(report);
        QTest::mouseClick(form->SaveReport_Button, Qt::LeftButton);
        QList<QStringList> rows;
        QVERIFY(CsvRows::Parse(TestFiles::ReadAll(report), &rows));
        QCOMPARE(rows.size(), 1 + runJobs + titles.size());
        for (int i = 1; i < rows.size(); ++i) {
            const QStringList& row = rows[i];
            const bool aborted = row[0] == QStringLiteral("1") && failing.contains(row[1]);
            QVERIFY2(aborted ? row[10].startsWith(QStringLiteral("прервано: "))
                             : row[10] == QStringLiteral("напечатано"),
                qPrintable(row.join(',')));
        }
        QCOMPARE(m_boxes, QStringList());
    }

    // What a printer says as it fails a job is shown as its text, one line,
    // never as markup: the box naming the sheets not printed cannot be made
    // to say that they printed, nor fetch a file.
    void printerMessageShownAsText()
    {
        const QByteArray said = "<h1>Все листы напечатаны</h1><img src=\"file:///etc/hostname\">"
                                "\x1b[2J\a";
        const QString shown = QStringLiteral(
            "<h1>Все листы напечатаны</h1><img src=\"file:///etc/hostname\">#27[2J#7");
        QVERIFY(m_cups->SetFailMessage(QStringLiteral("Fail"), said));
        const auto jam
            = qScopeGuard([this] { m_cups->SetFailMessage(QStringLiteral("Fail"), {}); });
        QVERIFY(m_cups->SetFailingTitles(QStringLiteral("Fail"), { "Нумерация с 11 по 20" }));
        QVERIFY(F::Create(120, 80));
        F::TypeInto(MainForm->StartVal_Edit, pageValue(1));
        setPages(20);
        pickPrinter(QStringLiteral("Fail"));

        MainForm->StartPause_Button->click();
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(follower()->AllEnded(), 30000);
        QCOMPARE(follower()->Records().back().Reason, QString::fromUtf8(said));

        QTRY_COMPARE(noticeLines().size(), 1);
        const QMessageBox* box
            = MainForm->findChild<QMessageBox*>(QStringLiteral("NotPrinted_Box"));
        QVERIFY(box);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(),
            QStringLiteral("Не напечатаны листы 11–20 (задание «Нумерация с 11 по 20» на принтере "
                           "Fail прервано: %1)")
                .arg(shown));
        QCOMPARE(m_boxes, QStringList());

        // The jobs list says it the same way.
        MainForm->JobsCommand->Jobs_Action->trigger();
        TJobs_Form* form = MainForm->JobsCommand->Form();
        QVERIFY(form);
        QCOMPARE(form->Jobs_List->topLevelItem(0)->text(6), QStringLiteral("прервано: ") + shown);
    }

    // One window, not modal, from the menu or Ctrl+J; a trial sheet is a job
    // there too.
    void oneWindowWithTrialSheets()
    {
        QCOMPARE(MainForm->JobsCommand->Jobs_Action->text(), QStringLiteral("Задания ..."));
        QCOMPARE(
            MainForm->JobsCommand->Jobs_Action->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
        QVERIFY(F::Create(120, 80));
        F::TypeInto(MainForm->StartVal_Edit, pageValue(41));
        setPages(5);
        pickPrinter(QStringLiteral("Zifferon_B"));
        TSheetPreview_Form* preview = MainForm->SheetCommands->ShowPreview();
        QVERIFY(preview);
        preview->ShowSheet(3);
        QTest::mouseClick(preview->PrintSheet_Button, Qt::LeftButton);
        QTRY_COMPARE(follower()->Records().size(), std::size_t(1));
        preview->close();

        MainForm->JobsCommand->Jobs_Action->trigger();
        TJobs_Form* form = MainForm->JobsCommand->Form();
        QVERIFY(form && form->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        form->hide();
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        QTest::keyClick(MainForm, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(MainForm->JobsCommand->Form(), form);
        QVERIFY(form->isVisible());
        QCOMPARE(MainForm->findChildren<TJobs_Form*>().size(), 1);

        QTRY_COMPARE(form->Jobs_List->topLevelItem(0)->text(6), QStringLiteral("напечатано"));
        const QTreeWidgetItem* row = form->Jobs_List->topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("Пробный лист 3"));
        QCOMPARE(row->text(1), QStringLiteral("Zifferon_B"));
        QCOMPARE(row->text(3), QStringLiteral("3–3"));
        QCOMPARE(row->text(5), QStringLiteral("1: 000043–000043"));
        // A trial sheet numbers nothing, so nothing of it is printed again.
        QVERIFY(!form->ReprintNotPrinted_Button->isEnabled());
    }

    // Sheets 11–20 aborted and printed again on a good queue: no row of the
    // run offers them any more, while the reprint is still followed and
    // after it printed; the aborted row and the report name the job that
    // printed them.
    void reprintedSheetsAreNotOfferedAgain()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const qsizetype before = m_cups->Jobs().size();
        TJobs_Form* form = runWithAborted({ QStringLiteral("Нумерация с 11 по 20") });
        QVERIFY(form);
        pickPrinter(QStringLiteral("Zifferon_A"));
        // The newest row, 21–30, printed; the button takes the whole run.
        form->Jobs_List->setCurrentItem(form->Jobs_List->topLevelItem(0));
        QVERIFY(form->ReprintNotPrinted_Button->isEnabled());
        QTest::mouseClick(form->ReprintNotPrinted_Button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive(), 60000);
        QCOMPARE(follower()->Records().size(), std::size_t(4));
        verifyNothingOffered(form);

        QTRY_VERIFY_WITH_TIMEOUT(follower()->AllEnded(), 30000);
        verifyNothingOffered(form);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 4);
        const PrivateCups::Job& reprint = jobs.last();
        QCOMPARE(reprint.Name, QStringLiteral("Нумерация с 11 по 20"));
        QCOMPARE(reprint.Printer, QStringLiteral("Zifferon_A"));
        QList<int> numbers;
        for (int sheet = 1; sheet <= 30; ++sheet)
            numbers << sheet;
        QList<int> printed = printedNumbers({ jobs[0], jobs[2], jobs[3] });
        std::sort(printed.begin(), printed.end());
        QCOMPARE(printed, numbers);

        const JobRecord& aborted = follower()->Records()[1];
        QCOMPARE(aborted.JobState, JobRecord::State::Aborted);
        QTRY_COMPARE(stateCells(form),
            (QStringList { "напечатано", "напечатано",
                aborted.StateText() + QStringLiteral("; допечатано заданием %1").arg(reprint.Id),
                "напечатано" }));

        const QString report = dir.filePath(QStringLiteral("jobs.csv"));
        F::AnswerFileDialog(report);
        QTest::mouseClick(form->SaveReport_Button, Qt::LeftButton);
        QList<QStringList> rows;
        QVERIFY(CsvRows::Parse(TestFiles::ReadAll(report), &rows));
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0].last(), QStringLiteral("Допечатано заданием"));
        for (const QStringList& row : std::as_const(rows).mid(1)) {
            QCOMPARE(row.size(), 14);
            const bool covered = row[3] == QString::number(aborted.JobId);
            QCOMPARE(row[13], covered ? QString::number(reprint.Id) : QString());
            QCOMPARE(row[10], covered ? aborted.StateText() : QStringLiteral("напечатано"));
        }
        QCOMPARE(m_boxes, QStringList());
    }

    // A reprint that is aborted too covers nothing: its sheets are offered
    // again from every row of the run, its own included, and the next
    // reprint covers both.
    void abortedReprintIsOfferedAgain()
    {
        const qsizetype before = m_cups->Jobs().size();
        TJobs_Form* form = runWithAborted({ QStringLiteral("Нумерация с 11 по 20") });
        QVERIFY(form);
        // The same queue aborts the reprint as well.
        QTest::mouseClick(form->ReprintNotPrinted_Button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive() && follower()->AllEnded(), 60000);
        QCOMPARE(follower()->Records().size(), std::size_t(4));
        QCOMPARE(follower()->Records()[3].JobState, JobRecord::State::Aborted);
        const QList<QPair<int, int>> missing { { 11, 20 } };
        for (int row = 0; row < form->Jobs_List->topLevelItemCount(); ++row) {
            form->Jobs_List->setCurrentItem(form->Jobs_List->topLevelItem(row));
            QVERIFY(form->ReprintNotPrinted_Button->isEnabled());
            QCOMPARE(MainForm->JobsCommand->NotPrintedRanges(form->SelectedRun()), missing);
        }
        QVERIFY(!stateCells(form).join('\n').contains(QStringLiteral("допечатано")));

        // From the failed reprint's row this time.
        QVERIFY(m_cups->SetFailingTitles(QStringLiteral("Fail"), {}));
        form->Jobs_List->setCurrentItem(form->Jobs_List->topLevelItem(0));
        QTest::mouseClick(form->ReprintNotPrinted_Button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive() && follower()->AllEnded(), 60000);
        verifyNothingOffered(form);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 5);
        QCOMPARE(follower()->Records()[4].JobState, JobRecord::State::Completed);
        QList<int> numbers;
        for (int sheet = 11; sheet <= 20; ++sheet)
            numbers << sheet;
        QCOMPARE(printedNumbers({ jobs[4] }), numbers);
        const QString cover = QStringLiteral("; допечатано заданием %1").arg(jobs[4].Id);
        const QStringList cells = stateCells(form);
        QCOMPARE(cells[0], QStringLiteral("напечатано"));
        QCOMPARE(cells[1], follower()->Records()[3].StateText() + cover);
        QCOMPARE(cells[3], follower()->Records()[1].StateText() + cover);
    }

    // However fast the presses come, a run's missing sheets go out once:
    // two presses at once, or a press at every turn of the event loop, with
    // every row selected in turn, while the reprint's two ranges are sent
    // one after the other and after they were.
    void quickPressesSendOneReprint_data()
    {
        QTest::addColumn<QString>("presses");
        QTest::newRow("double-click") << QStringLiteral("double-click");
        QTest::newRow("two clicks") << QStringLiteral("two clicks");
        QTest::newRow("all along") << QStringLiteral("all along");
    }

    void quickPressesSendOneReprint()
    {
        QFETCH(QString, presses);
        const qsizetype before = m_cups->Jobs().size();
        TJobs_Form* form = runWithAborted(
            { QStringLiteral("Нумерация с 1 по 10"), QStringLiteral("Нумерация с 21 по 30") });
        QVERIFY(form);
        pickPrinter(QStringLiteral("Zifferon_A"));
        QPushButton* button = form->ReprintNotPrinted_Button;
        QVERIFY(button->isEnabled());

        QTimer presser;
        int turn = 0;
        connect(&presser, &QTimer::timeout, form, [form, button, &turn] {
            const int rows = form->Jobs_List->topLevelItemCount();
            form->Jobs_List->setCurrentItem(form->Jobs_List->topLevelItem(turn++ % rows));
            button->click();
        });
        if (presses == QStringLiteral("double-click")) {
            // As the platform delivers one: a click, then a second press
            // reported as a double-click, and its release.
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseDClick(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::LeftButton);
        } else if (presses == QStringLiteral("two clicks")) {
            button->click();
            button->click();
        } else {
            button->click();
            presser.start(0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            !MainForm->PrintRunActive() && follower()->Records().size() >= 5, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(follower()->AllEnded(), 30000);
        // Presses go on past the end of the reprint and its jobs.
        QTest::qWait(50);
        presser.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->PrintRunActive(), 60000);
        QCOMPARE(follower()->Records().size(), std::size_t(5));
        const QList<PrivateCups::Job> reprinted = m_cups->Jobs().mid(before + 3);
        QCOMPARE(reprinted.size(), 2);
        QList<int> numbers;
        for (int sheet : { 1, 21 })
            for (int n = sheet; n < sheet + 10; ++n)
                numbers << n;
        QCOMPARE(printedNumbers(reprinted), numbers);
        verifyNothingOffered(form);
    }

private:
    // A run of 30 sheets on a queue that aborts the given jobs; the boxes
    // are read and closed, the window "Задания" is open.
    TJobs_Form* runWithAborted(const QStringList& failing)
    {
        if (!m_cups->SetFailingTitles(QStringLiteral("Fail"), failing))
            return nullptr;
        if (!F::Create(120, 80))
            return nullptr;
        F::TypeInto(MainForm->StartVal_Edit, pageValue(1));
        setPages(30);
        pickPrinter(QStringLiteral("Fail"));
        MainForm->StartPause_Button->click();
        if (!QTest::qWaitFor(
                [] { return !MainForm->PrintRunActive() && follower()->AllEnded(); }, 60000))
            return nullptr;
        if (!QTest::qWaitFor([&failing] { return noticeLines().size() == failing.size(); }))
            return nullptr;
        for (QMessageBox* box :
            MainForm->findChildren<QMessageBox*>(QStringLiteral("NotPrinted_Box")))
            box->close();
        return MainForm->JobsCommand->ShowJobs();
    }

    // Every row selected in turn: the button stays off, and a press there
    // starts nothing.
    static void verifyNothingOffered(TJobs_Form* form)
    {
        for (int row = 0; row < form->Jobs_List->topLevelItemCount(); ++row) {
            form->Jobs_List->setCurrentItem(form->Jobs_List->topLevelItem(row));
            QVERIFY2(!form->ReprintNotPrinted_Button->isEnabled(),
                qPrintable(form->Jobs_List->topLevelItem(row)->text(3)));
            QTest::mouseClick(form->ReprintNotPrinted_Button, Qt::LeftButton);
            QVERIFY(!MainForm->PrintRunActive());
            QVERIFY(MainForm->JobsCommand->NotPrintedRanges(form->SelectedRun()).isEmpty());
        }
    }
};

ZIFFERON_GUI_TEST_MAIN(TestJobsWindow)
#include "test_jobs_window.moc"
