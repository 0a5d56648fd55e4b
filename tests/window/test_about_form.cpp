/*
 * Pins down the about window's frame, its contents and its modal run. Each test builds a form of
 * its own, so no state passes between them. The first two read properties without showing the
 * form, while the last runs it modally and closes it from a timer.
 */
#include "window/dialogs/TAbout_Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

class TestAboutForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frame();
    void contents();
    void showModal();
};

void TestAboutForm::frame()
{
    TAbout_Form form;
    QCOMPARE(form.windowTitle(), u"О программе"_qs);
    QCOMPARE(form.size(), QSize(277, 149));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form.minimumSize(), QSize(277, 149));
    QCOMPARE(form.maximumSize(), QSize(277, 149));
    QCOMPARE(form.pos(), QPoint(466, 360));

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
}

void TestAboutForm::contents()
{
    TAbout_Form form;
    auto* label = form.findChild<QLabel*>(u"Version_Label"_qs);
    QVERIFY(label);
    QCOMPARE(label->text(), u"Версия ПО:  1.3.0"_qs);
    QCOMPARE(label->pos(), QPoint(8, 0));

    auto* memo = form.findChild<QPlainTextEdit*>(u"Memo1"_qs);
    QVERIFY(memo);
    QCOMPARE(memo->geometry(), QRect(2, 48, 274, 100));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The comparison is exact, so the trailing spaces of the first two lines count.
    QCOMPARE(memo->toPlainText().split(u'\n'),
             (QStringList{u"Данное утилита предназначена для нумерации "_qs, u"бланков "_qs,
                          u"при помощи принтера"_qs}));

    QVERIFY(form.findChildren<QAbstractButton*>().isEmpty());
    QVERIFY(form.findChildren<QDialogButtonBox*>().isEmpty());
}

void TestAboutForm::showModal()
{
    TAbout_Form form;
    bool wasModal = false;
    // Queued before ShowModal blocks, the zero timer fires inside its event loop; without the
    // close there, the test would hang.
    QTimer::singleShot(0, &form, [&] {
        wasModal = QApplication::activeModalWidget() == &form;
        form.close(); // the title bar's close button
    });
    form.ShowModal();
    QVERIFY(wasModal);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestAboutForm)
#include "test_about_form.moc"
