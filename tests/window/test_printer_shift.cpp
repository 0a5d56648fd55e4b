// Печать → "Сдвиг для принтера ...": the dialog by mouse and keyboard, its
// trial sheet, OK and Отмена, and the runs that then carry the shift.

#include "scheduler/JobFollower.h"
#include "scheduler/PrinterShift.h"
#include "tests/support/CupsOptions.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PrintingWindowTest.h"
#include "tests/support/TestFiles.h"
#include "window/controls/TTypedDecimalSpinBox.h"
#include "window/dialogs/TJobsCommand.h"
#include "window/dialogs/TPrinterShiftCommand.h"
#include "window/dialogs/TPrinterShift_Form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(PrinterShift)

namespace {

using F = MainWindowFixture;

// Where the texts of a job start, in millimetres from the left and bottom.
QList<QPointF> originsOf(const PrivateCups::Job& job)
{
    return PrivateCups::PdfTextOrigins(job.DocumentPath);
}

} // namespace

class TestPrinterShift : public PrintingWindowTest
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_printer;

    void addElements()
    {
        QVERIFY(F::Create(120, 80));
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("000100"));
        QVERIFY(F::Create(300, 500));
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("7"));
        F::TypeInto(MainForm->PageCount_sSpinEdit, QStringLiteral("2"));
        F::LeaveBox();
    }

    // Opens the dialog through the menu; answer works it while it is open.
    void runDialog(const std::function<void(TPrinterShift_Form*)>& answer)
    {
        bool answered = false;
        F::AnswerDialog<TPrinterShift_Form>([&](TPrinterShift_Form* form) {
            answer(form);
            answered = true;
        });
        F::RunCommand(MainForm->PrinterShiftCommand->Shift_Action);
        QVERIFY(answered);
    }

    // Clicks Пробный лист and waits until the job is in the spool.
    static void clickTrial(TPrinterShift_Form* form)
    {
        QVERIFY(form->Trial_Button->isEnabled());
        QTest::mouseClick(form->Trial_Button, Qt::LeftButton);
        // Отмена waits while the sheet is on its way.
        QTRY_VERIFY_WITH_TIMEOUT(form->Cancel_Button->isEnabled(), 60000);
    }

    PrinterShift kept() { return PrinterShift::Read(m_printer); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toLocal8Bit());
        QVERIFY2(startScheduler(), qPrintable(m_cups->ErrorString()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        for (const QString& file : CupsOptions::Files())
            QFile::remove(file);
        openWindow(0);
        F::Pick(MainForm->ComboBox1, 0);
        m_printer = MainForm->ComboBox1->currentText();
        QCOMPARE(m_printer, QStringLiteral("Zifferon_A"));
        addElements();
    }

    void cleanup() { closeWindow(); }

    // Typed values, a value out of range keeping OK off, a trial sheet with
    // the shift in the boxes, and OK keeping it for the printer.
    void dialogTriesAndKeepsTheShift()
    {
        const qsizetype before = m_cups->Jobs().size();
        runDialog([&](TPrinterShift_Form* form) {
            QVERIFY(form->windowTitle().contains(m_printer));
            QCOMPARE(form->Printer_Label->text(), QStringLiteral("Принтер: Zifferon_A"));
            QVERIFY(form->Help_Label->text().contains(QStringLiteral("класс")));
            QCOMPARE(form->Right_SpinBox->NumberWithinLimits().value_or(99), 0.0);

            // The unshifted trial sheet first, to hold the shifted one against.
            clickTrial(form);
            F::TypeInto(form->Right_SpinBox, QStringLiteral("25"));
            QCOMPARE(form->Right_SpinBox->text(), QStringLiteral("25"));
            QVERIFY(!form->Ok_Button->isEnabled());
            QVERIFY(!form->Trial_Button->isEnabled());
            QVERIFY(form->Status_Label->text().contains(QStringLiteral("«Вправо, мм»")));
            QTest::keyClick(form->Right_SpinBox, Qt::Key_Return);
            QVERIFY(form->isVisible());
            F::TypeInto(form->Right_SpinBox, QStringLiteral("1.5"));
            F::TypeInto(form->Down_SpinBox, QStringLiteral("-0,5"));
            QVERIFY(form->Ok_Button->isEnabled());
            clickTrial(form);
            QCOMPARE(kept(), PrinterShift()); // nothing kept before OK
            QTest::mouseClick(form->Ok_Button, Qt::LeftButton);
        });
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 2);
        for (const PrivateCups::Job& job : jobs) {
            QCOMPARE(job.Name, QStringLiteral("Пробный лист 1"));
            QCOMPARE(job.Printer, m_printer);
        }
        QCOMPARE(originsOf(jobs[0]).size(), 2);
        QVERIFY(CupsOptions::MovedBy(originsOf(jobs[1]), originsOf(jobs[0]), 1.5, -0.5));

        QCOMPARE(kept(), (PrinterShift { 1.5, -0.5 }));
        QVERIFY(CupsOptions::Kept().contains("zifferon-shift=1.5,-0.5"));
        // Задания names the shift of the trial sheet that had one.
        const auto& records = MainForm->JobsCommand->Follower->Records();
        QCOMPARE(int(records.size()), 2);
        QCOMPARE(records[0].PrinterText(), m_printer);
        QCOMPARE(records[1].PrinterText(),
            QStringLiteral("Zifferon_A (сдвиг вправо 1.5 мм, вверх 0.5 мм)"));
    }

    void cancelKeepsTheOldShift_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("down");
        QTest::addColumn<PrinterShift>("after");
        QTest::newRow("Отмена") << false << "1"
                                << "1" << PrinterShift { 2, -3 };
        QTest::newRow("OK with 0/0 removes it") << true << "0"
                                                << "0" << PrinterShift {};
        QTest::newRow("OK with the limits") << true << "-20"
                                            << "20.0" << PrinterShift { -20, 20 };
    }

    void cancelKeepsTheOldShift()
    {
        QFETCH(bool, ok);
        QFETCH(QString, right);
        QFETCH(QString, down);
        QFETCH(PrinterShift, after);
        PrinterShift::Write(m_printer, { 2, -3 });
        runDialog([&](TPrinterShift_Form* form) {
            QCOMPARE(form->Right_SpinBox->NumberWithinLimits().value_or(99), 2.0);
            QCOMPARE(form->Down_SpinBox->NumberWithinLimits().value_or(99), -3.0);
            F::TypeInto(form->Right_SpinBox, right);
            F::TypeInto(form->Down_SpinBox, down);
            QTest::mouseClick(ok ? form->Ok_Button : form->Cancel_Button, Qt::LeftButton);
        });
        QCOMPARE(kept(), after);
        QCOMPARE(CupsOptions::Kept().contains("zifferon-shift"), !after.IsZero());
        QCOMPARE(m_boxes, QStringList());
    }

    // Start prints every sheet moved by the printer's shift; the status
    // bar's print line and Задания name it.
    void startCarriesTheShift()
    {
        const qsizetype before = m_cups->Jobs().size();
        F::ClickWidget(MainForm->StartPause_Button);
        QTRY_VERIFY_WITH_TIMEOUT(
            !MainForm->PrintRunActive() && MainForm->StartPause_Button->isEnabled(), 60000);
        QVERIFY(!MainForm->StatusBar->PanelText(1).contains(QStringLiteral("сдвиг")));
        PrinterShift::Write(m_printer, { -1.2, 0.7 });
        F::ClickWidget(MainForm->StartPause_Button);
        QTRY_VERIFY_WITH_TIMEOUT(
            !MainForm->PrintRunActive() && MainForm->StartPause_Button->isEnabled(), 60000);
        const QList<PrivateCups::Job> jobs = m_cups->Jobs().mid(before);
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(originsOf(jobs[0]).size(), 4);
        QVERIFY(CupsOptions::MovedBy(originsOf(jobs[1]), originsOf(jobs[0]), -1.2, 0.7));
        QCOMPARE(MainForm->StatusBar->PanelText(1),
            QStringLiteral("Отправлено на печать 100%, сдвиг влево 1.2 мм, вниз 0.7 мм"));
        const auto& records = MainForm->JobsCommand->Follower->Records();
        QCOMPARE(records.back().Shift, (PrinterShift { -1.2, 0.7 }));
        QCOMPARE(m_boxes, QStringList());
    }

    // A shift that moves an element off the sheet refuses the run before
    // anything is sent, naming the element, as paper a queue lacks is refused.
    void offSheetRefused()
    {
        // An element 2.6 mm from the left edge, moved 5 mm left.
        QVERIFY(F::Create(10, 300));
        F::TypeInto(MainForm->StartVal_Edit, QStringLiteral("000042"));
        F::LeaveBox();
        PrinterShift::Write(m_printer, { -5, 0 });
        const qsizetype before = m_cups->Jobs().size();
        F::ClickWidget(MainForm->StartPause_Button);
        QTRY_VERIFY_WITH_TIMEOUT(
            !MainForm->PrintRunActive() && MainForm->StartPause_Button->isEnabled(), 60000);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(
            m_boxes[0].contains(QStringLiteral("«000042» off the sheet")), qPrintable(m_boxes[0]));
        QTest::qWait(200);
        QCOMPARE(m_cups->Jobs().size(), before);

        // The dialog's trial sheet says so in its own line and sends nothing.
        m_boxes.clear();
        runDialog([&](TPrinterShift_Form* form) {
            clickTrial(form);
            QVERIFY2(form->Status_Label->text().contains(QStringLiteral("off the sheet")),
                qPrintable(form->Status_Label->text()));
            QTest::mouseClick(form->Cancel_Button, Qt::LeftButton);
        });
        QCOMPARE(m_cups->Jobs().size(), before);
    }

    // Written by hand into the options file: ignored with one line in the
    // dialog and in the status bar, never half read.
    void malformedOptionWarns()
    {
        QDir().mkpath(QFileInfo(CupsOptions::EditedFile()).path());
        QFile file(CupsOptions::EditedFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Dest Zifferon_A zifferon-shift=\"1.5,\x1b[2J\"\n");
        file.close();
        runDialog([&](TPrinterShift_Form* form) {
            QCOMPARE(form->Right_SpinBox->NumberWithinLimits().value_or(99), 0.0);
            QCOMPARE(form->Down_SpinBox->NumberWithinLimits().value_or(99), 0.0);
            const QString line = form->Status_Label->text();
            QVERIFY2(line.contains(QStringLiteral("zifferon-shift is ignored")), qPrintable(line));
            QVERIFY(!line.contains(QChar(0x1b)) && !line.contains(QLatin1Char('\n')));
            QTest::mouseClick(form->Cancel_Button, Qt::LeftButton);
        });
        const qsizetype before = m_cups->Jobs().size();
        F::ClickWidget(MainForm->StartPause_Button);
        QTRY_VERIFY_WITH_TIMEOUT(
            !MainForm->PrintRunActive() && MainForm->StartPause_Button->isEnabled(), 60000);
        QCOMPARE(m_cups->Jobs().size(), before + 1);
        const QString line = MainForm->StatusBar->PanelText(1);
        QVERIFY2(line.startsWith(QStringLiteral("Отправлено на печать 100% — Printer Zifferon_A: "
                                                "the option zifferon-shift is ignored")),
            qPrintable(line));
        QVERIFY(!line.contains(QChar(0x1b)));
        QCOMPARE(m_boxes, QStringList());
    }
};

ZIFFERON_GUI_TEST_MAIN(TestPrinterShift)
#include "test_printer_shift.moc"
