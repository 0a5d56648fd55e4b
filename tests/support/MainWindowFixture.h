#pragma once

// A shown main window and pointer helpers that send events through the
// top-level window, as the window system does, so that the application-wide
// filter and Qt's implicit mouse grab behave as in real use.

#include "window/dialogs/TAbout_Form.h"
#include "window/TApplication.h"
#include "window/main_form/TMainForm.h"
#include "window/dialogs/TPreview_Form.h"
#include "window/controls/TStatusBar.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsColorSelect.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

class MainWindowFixture
{
public:
    static void Open()
    {
        // The window lists the printers when first shown. Without a scheduler
        // of the test's own it finds none (never the machine's own), and the
        // error box saying so is dropped unless the test records boxes itself.
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            qputenv("CUPS_SERVER", "/nonexistent/zifferon-tests/cups.sock");
        const auto testHook = TApplication::ExceptionHook;
        if (!testHook)
            TApplication::ExceptionHook = [](const QString&) {};
        TApplication::CreateForms();
        MainForm->show();
        TApplication::ExceptionHook = testHook;
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        // Focus changes, and so the coordinate boxes' enter and exit, need an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
    }

    static void Close()
    {
        // Let go of any button a failed test left held.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(1, 1));
        TApplication::FreeForms();
    }

    static QWindow* Window() { return MainForm->windowHandle(); }

    // A point of a widget in the top-level window's coordinates.
    static QPoint At(const QWidget* widget, QPoint local) { return widget->mapTo(MainForm, local); }
    static QPoint OnPage(int x, int y) { return At(MainForm->Zalt_QuickRep, QPoint(x, y)); }

    static void Press(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Window(), button, {}, windowPos);
    }
    static void Release(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(Window(), button, {}, windowPos);
    }
    static void Move(QPoint windowPos) { QTest::mouseMove(Window(), windowPos); }
    static void Click(QPoint windowPos, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(windowPos, button);
        Release(windowPos, button);
    }

    static void ClickWidget(QWidget* widget)
    {
        Click(At(widget, widget->rect().center()));
    }

    // Creates an element at the given page position through the panel.
    static TcxLabel* Create(int x, int y)
    {
        MainForm->X_sSpinEdit->SetValue(x);
        MainForm->Y_sSpinEdit->SetValue(y);
        MainForm->New_Button->click();
        return MainForm->SelectedElement;
    }

    // The user picks an item of a drop-down list.
    static void Pick(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Gives the box the focus and replaces its text keystroke by keystroke.
    static void TypeInto(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

    // Answers the next modal dialog of that kind once it is open.
    template <typename Dialog, typename Answer>
    static void AnswerDialog(Answer answer)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                answer(dialog);
            }
        });
        timer->start();
    }

    // Runs a menu command as the menu does, through the application object,
    // which turns an exception into the error box, and waits until it is done.
    // A dialog nobody answers is closed after a while, so the checks fail
    // instead of the whole run hanging.
    static void RunCommand(QAction* action)
    {
        bool done = false;
        QTimer::singleShot(0, action, [action, &done] {
            const auto finished = qScopeGuard([&done] { done = true; });
            action->trigger();
        });
        QTimer watchdog;
        watchdog.setInterval(20000);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        watchdog.start();
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The file dialog that opens next gets this name and is confirmed.
    static void AnswerFileDialog(const QString& name)
    {
        AnswerDialog<QFileDialog>([name](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            dialog->selectFile(name);
            if (edit)
                edit->setText(name);
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // Moves the focus away from a box, as clicking the start value does.
    static void LeaveBox() { MainForm->StartVal_Edit->setFocus(Qt::MouseFocusReason); }
};

// The error box is recorded instead of shown, so a test can read it.
#define ZIFFERON_GUI_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
