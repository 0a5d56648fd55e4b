/*
 * Drives two spin boxes and a colour button with real key, mouse, wheel and clipboard input, and
 * checks the text shown, the value read and the signals raised. Most spin box tests build a window
 * whose constructor wires the box's signals to a log. They then give the box focus, type, clear
 * the log and act, so that the log holds just what the last act raised. Signal order counts as
 * much as the final text, most of all when focus leaves the box. Tests that need no user input use
 * a bare control and a signal spy.
 */
#include "window/controls/TsColorSelect.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/controls/TsSpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

enum class StepBy { UpButton, DownButton, UpKey, DownKey, WheelUp, WheelDown };

// A window holding the box and a neighbour that can take the focus away.
template <class Box>
struct Window
{
    QStringList log; // first, so it outlives the widgets that write to it
    QWidget window;
    // Both children belong to the window, which deletes them, so nothing here does. The window
    // must be declared before them, because their initialisers take its address.
    Box* box = new Box(&window);
    QLineEdit* other = new QLineEdit(&window);

    // The signals are connected last, so setting the limits leaves no trace in the log.
    Window(double minValue, double maxValue)
    {
        box->setGeometry(10, 10, 58, 21);
        other->setGeometry(10, 40, 80, 21);
        box->SetMinValue(minValue);
        box->SetMaxValue(maxValue);
        window.resize(120, 80);
        window.show();
        window.activateWindow();
        // The text is read while the signal is being raised, so an entry shows what a handler
        // would see at that moment, not the final text.
        QObject::connect(box, &Box::changed, [this] { log << u"changed:"_qs + box->Text(); });
        QObject::connect(box, &Box::entered, [this] { log << u"entered:"_qs + box->Text(); });
        QObject::connect(box, &Box::exited, [this] { log << u"exited:"_qs + box->Text(); });
    }

    // Focus can arrive some time after the request, so this waits for it. It returns false on a
    // timeout, which is why callers wrap it in QVERIFY.
    bool Focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([w] { return w->hasFocus(); });
    }

    // Replaces the box's text by typing, as a user would.
    void Type(const QString& text)
    {
        // Select all and Backspace leave the box empty before any text goes in, so an empty string
        // tests an emptied box. The clearing may raise a change of its own; callers that check the
        // log clear it after typing.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    // Asks the style where it puts a part of the spin box, so that clicks land on the real buttons
    // whatever style is running. Frame and button symbols are copied from the box because they can
    // shift the layout.
    QRect ButtonRect(QStyle::SubControl control) const
    {
        QStyleOptionSpinBox opt;
        opt.initFrom(box);
        opt.rect = box->rect();
        opt.frame = box->hasFrame();
        opt.buttonSymbols = box->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                          | QStyle::SC_SpinBoxDown;
        // Both directions are marked as enabled even when the box is at a limit: the option serves
        // only to compute a rectangle.
        opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return box->style()->subControlRect(QStyle::CC_SpinBox, &opt, control, box);
    }

    // Qt counts 120 units for one notch of an ordinary wheel, positive being away from the user.
    // The event is sent, not posted, so the box has handled it when this returns.
    void Wheel(int delta)
    {
        const QPointF pos = box->rect().center();
        QWheelEvent event(pos, box->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    }

    void Step(StepBy how)
    {
        switch (how) {
        case StepBy::UpButton:
            QTest::mouseClick(box, Qt::LeftButton, {}, ButtonRect(QStyle::SC_SpinBoxUp).center());
            break;
        case StepBy::DownButton:
            QTest::mouseClick(box, Qt::LeftButton, {}, ButtonRect(QStyle::SC_SpinBoxDown).center());
            break;
        case StepBy::UpKey: QTest::keyClick(box, Qt::Key_Up); break;
        case StepBy::DownKey: QTest::keyClick(box, Qt::Key_Down); break;
        case StepBy::WheelUp: Wheel(120); break;
        case StepBy::WheelDown: Wheel(-120); break;
        }
    }
};

} // namespace

// Lets StepBy travel through a test data column, which stores its values as QVariant. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StepBy)

class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, and the test then runs once per row.
    void typedTextIsReadUnclamped_data();
    void typedTextIsReadUnclamped();
    void everyKeystrokeIsAChange();
    void onlyDigitsGetIn_data();
    void onlyDigitsGetIn();
    void pasteOfNonDigitsIsRefused();
    void setValueClampsAndRaisesOnlyOnTextChange_data();
    void setValueClampsAndRaisesOnlyOnTextChange();
    void limitsAreStoredWithoutReclamping();
    void stepsClampAndRaiseChange_data();
    void stepsClampAndRaiseChange();
    void focusOutRaisesExitThenClamps_data();
    void focusOutRaisesExitThenClamps();
    void enterKeyKeepsTheTypedText();
    void decimalBoxShowsWholeNumbers();
    void decimalBoxTypingAndLeaving();
    void colorSetByCodeRaisesNothing();
    void colorChosenInDialogRaisesChange_data();
    void colorChosenInDialogRaisesChange();
};

void TestControls::typedTextIsReadUnclamped_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");

    QTest::newRow("above max") << 1 << 794 << u"5000"_qs << 5000;
    QTest::newRow("below min") << 1 << 794 << u"0"_qs << 0;
    QTest::newRow("leading zeros") << 1 << 794 << u"007"_qs << 7;
    // The box starts at 101 here, so reading 100 proves the fallback to the minimum and not a
    // leftover value.
    QTest::newRow("empty is min") << 100 << 2000 << QString() << 100;
    // 99999999999 is above 2147483647, the largest 32-bit int, so the text stays as typed but
    // reads as the minimum, 1.
    QTest::newRow("too big for a whole number is min") << 1 << 10000 << u"99999999999"_qs << 1;
}

void TestControls::typedTextIsReadUnclamped()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, typed);
    QFETCH(int, value);

    Window<TsSpinEdit> w(minValue, maxValue);
    // One above the minimum, so that a row expecting the minimum cannot pass on the starting
    // value.
    w.box->SetValue(minValue + 1);
    QVERIFY(w.Focus(w.box));
    w.Type(typed);
    QCOMPARE(w.box->Text(), typed);
    QCOMPARE(w.box->Value(), value);
}

void TestControls::everyKeystrokeIsAChange()
{
    Window<TsDecimalSpinEdit> w(100, 2000);
    w.box->SetValue(210);
    QVERIFY(w.Focus(w.box));
    // Drops the entry that gaining focus made.
    w.log.clear();
    // With 210 selected, the first digit replaces it in one edit, so the log begins with "1" and
    // has no entry for an emptied box. Both 1 and 15 are below the minimum of 100 and are still
    // reported as they are.
    QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.box, u"150"_qs);
    // Each keystroke is applied at once, unclamped.
    QCOMPARE(w.log, (QStringList{u"changed:1"_qs, u"changed:15"_qs, u"changed:150"_qs}));
    QCOMPARE(w.box->Value(), 150.0);
}

// The box starts with 12 and the keys go in at its end. Refused characters are dropped one by one,
// so "4.5" still adds both digits and gives 1245.
void TestControls::onlyDigitsGetIn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letters") << u"abc"_qs << u"12"_qs;
    QTest::newRow("minus") << u"-5"_qs << u"125"_qs;
    QTest::newRow("plus and space") << u"+ 3"_qs << u"123"_qs;
    QTest::newRow("point") << u"4.5"_qs << u"1245"_qs;
    QTest::newRow("mixed") << u"x9y"_qs << u"129"_qs;
}

void TestControls::onlyDigitsGetIn()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    Window<TsSpinEdit> w(1, 10000);
    w.box->SetValue(12);
    QVERIFY(w.Focus(w.box));
    // Focus by Tab can select the whole text, and typing would then replace it. End drops the
    // selection and puts the cursor after the 12.
    QTest::keyClick(w.box, Qt::Key_End);
    w.log.clear();
    QTest::keyClicks(w.box, typed);
    // The 2 below is the length of the starting text: "4.5" ends as 1245, so 4 - 2 = 2 changes are
    // expected for three keys.
    QCOMPARE(w.box->Text(), shown);
    // A refused key changes nothing and so raises nothing.
    QCOMPARE(w.log.size(), shown.size() - 2);
}

void TestControls::pasteOfNonDigitsIsRefused()
{
    Window<TsSpinEdit> w(1, 10000);
    w.box->SetValue(12);
    QVERIFY(w.Focus(w.box));
    QTest::keyClick(w.box, Qt::Key_End);

    // A paste is taken or refused as a whole: the 3 in "3a" does not get in, although typing the
    // same two characters would add it.
    QApplication::clipboard()->setText(u"3a"_qs);
    QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.box->Text(), u"12"_qs);

    QApplication::clipboard()->setText(u"34"_qs);
    QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.box->Text(), u"1234"_qs);
}

void TestControls::setValueClampsAndRaisesOnlyOnTextChange_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes");

    // The box starts showing 5.
    QTest::newRow("inside") << 1 << 794 << 300 << u"300"_qs << 1;
    QTest::newRow("above max") << 1 << 794 << 5000 << u"794"_qs << 1;
    QTest::newRow("zero shows min") << 1 << 794 << 0 << u"1"_qs << 1;
    QTest::newRow("same as shown") << 1 << 794 << 5 << u"5"_qs << 0;
    // 9 is cut to 5, which is already on show, so no signal follows: the comparison is made on the
    // text after clamping.
    QTest::newRow("clamped to the shown text") << 1 << 5 << 9 << u"5"_qs << 0;
    // A minimum equal to the maximum means no limits at all, so even 0, below both, is shown
    // unchanged.
    QTest::newRow("equal limits do not clamp") << 1 << 1 << 0 << u"0"_qs << 1;
    QTest::newRow("equal limits, above") << 1 << 1 << 50 << u"50"_qs << 1;
}

void TestControls::setValueClampsAndRaisesOnlyOnTextChange()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, value);
    QFETCH(QString, shown);
    QFETCH(int, changes);

    TsSpinEdit box;
    box.SetValue(5);
    box.SetMinValue(minValue);
    box.SetMaxValue(maxValue);
    // The spy starts after the setup, so it counts only what the next SetValue raises.
    QSignalSpy changed(&box, &TsSpinEdit::changed);
    box.SetValue(value);
    QCOMPARE(box.Text(), shown);
    QCOMPARE(changed.size(), changes);
}

void TestControls::limitsAreStoredWithoutReclamping()
{
    TsSpinEdit box;
    box.SetMinValue(1);
    box.SetMaxValue(1123);
    box.SetValue(1000);
    QSignalSpy changed(&box, &TsSpinEdit::changed);
    // Lowering the maximum below the current 1000 changes neither text nor value. The new limit
    // takes effect at the next SetValue, step or loss of focus.
    box.SetMaxValue(794);
    QCOMPARE(box.MaxValue(), 794);
    QCOMPARE(box.Text(), u"1000"_qs);
    QCOMPARE(box.Value(), 1000);
    QCOMPARE(changed.size(), 0);
}

void TestControls::stepsClampAndRaiseChange_data()
{
    QTest::addColumn<StepBy>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    const struct
    {
        const char* name;
        StepBy how;
        bool up;
    } ways[] = {
        {"button", StepBy::UpButton, true},   {"button", StepBy::DownButton, false},
        {"key", StepBy::UpKey, true},         {"key", StepBy::DownKey, false},
        {"wheel", StepBy::WheelUp, true},     {"wheel", StepBy::WheelDown, false},
    };
    // Four rows for each of the six ways, 24 in all. The direction goes into the row name because
    // up and down share the same base name.
    for (const auto& way : ways) {
        const QByteArray prefix = QByteArray(way.name) + (way.up ? " up" : " down");
        QTest::newRow(prefix + ", inside") << way.how << u"50"_qs << (way.up ? u"51"_qs : u"49"_qs);
        // The step is taken from the typed number and then clamped: 5000 becomes 5001 or 4999, and
        // both end at 100.
        QTest::newRow(prefix + ", typed above max") << way.how << u"5000"_qs << u"100"_qs;
        // Likewise 0 becomes 1 or -1, and both end at the minimum of 10, even when stepping down.
        QTest::newRow(prefix + ", typed below min") << way.how << u"0"_qs << u"10"_qs;
        QTest::newRow(prefix + ", at the limit")
            << way.how << (way.up ? u"100"_qs : u"10"_qs) << (way.up ? u"100"_qs : u"10"_qs);
    }
}

void TestControls::stepsClampAndRaiseChange()
{
    QFETCH(StepBy, how);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    Window<TsSpinEdit> w(10, 100);
    QVERIFY(w.Focus(w.box));
    w.Type(typed);
    // Typing has logged its own changes; only the step's are wanted.
    w.log.clear();
    w.Step(how);
    QCOMPARE(w.box->Text(), shown);
    // A step raises the change only when the text moves.
    QCOMPARE(w.log, typed == shown ? QStringList() : QStringList{u"changed:"_qs + shown});
}

void TestControls::focusOutRaisesExitThenClamps_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("shown");

    // The exit is raised first and still sees the typed 5000; the clamp and its change follow. A
    // handler of the exit therefore cannot count on a value within the limits.
    QTest::newRow("above max")
        << 1 << 794 << u"5000"_qs << QStringList{u"exited:5000"_qs, u"changed:794"_qs} << u"794"_qs;
    QTest::newRow("below min")
        << 1 << 794 << u"0"_qs << QStringList{u"exited:0"_qs, u"changed:1"_qs} << u"1"_qs;
    // 0050 reads as 50, which is within the limits, so the text is left alone, leading zeros
    // included.
    QTest::newRow("inside, kept as typed") << 1 << 794 << u"0050"_qs << QStringList{u"exited:0050"_qs}
                                           << u"0050"_qs;
    // An empty box reads as its minimum but is not filled in on leaving.
    QTest::newRow("empty stays empty") << 1 << 794 << QString() << QStringList{u"exited:"_qs}
                                       << QString();
    QTest::newRow("equal limits") << 1 << 1 << u"50"_qs << QStringList{u"exited:50"_qs} << u"50"_qs;
}

void TestControls::focusOutRaisesExitThenClamps()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, typed);
    QFETCH(QStringList, log);
    QFETCH(QString, shown);

    Window<TsSpinEdit> w(minValue, maxValue);
    w.box->SetValue(1);
    // Cleared before the focus moves in, so that the entry signal is checked by itself.
    w.log.clear();
    QVERIFY(w.Focus(w.box));
    QCOMPARE(w.log, QStringList{u"entered:1"_qs});
    w.Type(typed);
    w.log.clear();

    QVERIFY(w.Focus(w.other));
    QCOMPARE(w.log, log);
    QCOMPARE(w.box->Text(), shown);
}

void TestControls::enterKeyKeepsTheTypedText()
{
    Window<TsSpinEdit> w(1, 794);
    QVERIFY(w.Focus(w.box));
    w.Type(u"0050"_qs);
    w.log.clear();
    // Return neither tidies the text to 50 nor raises a signal, and the focus stays in the box.
    QTest::keyClick(w.box, Qt::Key_Return);
    QCOMPARE(w.box->Text(), u"0050"_qs);
    QCOMPARE(w.log, QStringList());
}

void TestControls::decimalBoxShowsWholeNumbers()
{
    TsDecimalSpinEdit box;
    QCOMPARE(box.DecimalPlaces(), 0);
    QCOMPARE(box.Increment(), 1.0);
    box.SetMinValue(1);
    box.SetMaxValue(1000);
    box.SetValue(10);
    QCOMPARE(box.Text(), u"10"_qs);
    box.SetValue(12.4);
    QCOMPARE(box.Text(), u"12"_qs);
    // A half is rounded up: 12.5 gives 13, where rounding to the even neighbour would give 12.
    box.SetValue(12.5);
    QCOMPARE(box.Text(), u"13"_qs);
    box.SetValue(2000);
    QCOMPARE(box.Text(), u"1000"_qs);
    QCOMPARE(box.Value(), 1000.0);
}

void TestControls::decimalBoxTypingAndLeaving()
{
    Window<TsDecimalSpinEdit> w(100, 2000);
    w.box->SetValue(210);
    QVERIFY(w.Focus(w.box));
    w.Type(u"5"_qs);
    QCOMPARE(w.box->Value(), 5.0);
    w.Type(u"9.5"_qs); // no decimals here: the point is refused
    QCOMPARE(w.box->Text(), u"95"_qs);
    // One step up from 95 is 96, still below the minimum, so the box goes to 100.
    w.Step(StepBy::UpKey);
    QCOMPARE(w.box->Text(), u"100"_qs);
    w.Type(u"3"_qs);
    w.log.clear();
    QVERIFY(w.Focus(w.other));
    QCOMPARE(w.log, (QStringList{u"exited:3"_qs, u"changed:100"_qs}));
}

void TestControls::colorSetByCodeRaisesNothing()
{
    TsColorSelect button;
    QCOMPARE(button.ColorValue(), clBlack);
    QSignalSpy changed(&button, &TsColorSelect::changed);
    // TColor keeps red in its lowest byte, so this is pure red, not blue.
    button.SetColorValue(0x0000FF);
    QCOMPARE(button.ColorValue(), 0x0000FF);
    QCOMPARE(changed.size(), 0);
}

void TestControls::colorChosenInDialogRaisesChange_data()
{
    QTest::addColumn<TColor>("initial");
    QTest::addColumn<TColor>("chosen");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<TColor>("result");
    QTest::addColumn<int>("changes");

    // The TColor casts are needed because a value streamed into a row must have exactly the type
    // of its column.
    QTest::newRow("chosen") << TColor(clBlack) << TColor(0x0000FF) << true << TColor(0x0000FF) << 1;
    // Accepting the dialog raises the change even when the colour is the same, unlike the spin
    // boxes, which compare the text.
    QTest::newRow("same colour chosen again")
        << TColor(0x0000FF) << TColor(0x0000FF) << true << TColor(0x0000FF) << 1;
    QTest::newRow("cancelled") << TColor(clBlack) << TColor(0x00FF00) << false << TColor(clBlack) << 0;
}

void TestControls::colorChosenInDialogRaisesChange()
{
    QFETCH(TColor, initial);
    QFETCH(TColor, chosen);
    QFETCH(bool, accept);
    QFETCH(TColor, result);
    QFETCH(int, changes);

    TsColorSelect button;
    button.SetColorValue(initial);
    button.show();
    QSignalSpy changed(&button, &TsColorSelect::changed);
    bool answered = false;
    // Queued before the click, because the click does not return until the modal dialog closes.
    // The timer fires inside the dialog's own event loop, so the captured locals are still alive.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
        QCOMPARE(ColorFromQColor(dialog->currentColor()), initial);
        // Done in the cancelled row too, to show that a colour picked and then rejected never
        // reaches the button.
        dialog->setCurrentColor(ColorToQColor(chosen));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        // Set last: a failed check above leaves only the lambda, so this flag tells the test that
        // the whole answer ran.
        answered = true;
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(changed.size(), changes);
    QCOMPARE(button.ColorValue(), result);
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
