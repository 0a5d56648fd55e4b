// Qt's own dialogs opened from the window speak Russian once Qt's Russian
// catalogue is installed, and stay English without it.

#include "tests/support/MainWindowFixture.h"
#include "window/StandardDialogTranslations.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>

using F = MainWindowFixture;

// Qt Test runs the slots in declaration order, so the English check comes first: the Russian slot
// installs the catalogue and nothing here removes it again.
class TestStandardDialogsRussian : public QObject
{
    Q_OBJECT

private slots:
    void missingCatalogueKeepsEnglish();
    void windowDialogsSpeakRussian_data();
    void windowDialogsSpeakRussian();
    void cleanup();

private:
    static QStringList ButtonTexts(QDialog* dialog);
    // Opens a dialog through open(), records its buttons and title, closes it.
    static void Capture(const std::function<void()>& open, QStringList& buttons, QString& title);
};

// Call this while the dialog is on screen, since isVisible() is false for the buttons of a hidden
// one. The ampersand that marks the shortcut letter goes, so "&Cancel" compares as "Cancel";
// text() returns a copy and the button keeps its own.
QStringList TestStandardDialogsRussian::ButtonTexts(QDialog* dialog)
{
    QStringList texts;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

void TestStandardDialogsRussian::Capture(
    const std::function<void()>& open, QStringList& buttons, QString& title)
{
    // The answer is set up before open(), because open() may block in the dialog's own event loop,
    // as box.exec() does, and nothing after it would run until the dialog closes.
    F::AnswerDialog<QDialog>([&](QDialog* dialog) {
        buttons = ButtonTexts(dialog);
        title = dialog->windowTitle();
        dialog->reject();
    });
    open();
}

void TestStandardDialogsRussian::cleanup()
{
    // Runs after each slot and each data row, failed ones included. The English check opens no
    // window, hence the test.
    if (MainForm)
        F::Close();
}

void TestStandardDialogsRussian::missingCatalogueKeepsEnglish()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // An empty folder holds no catalogue whatever is installed on the machine, so the call has to
    // report failure.
    QVERIFY(!InstallStandardDialogTranslations(empty.path()));

    QStringList buttons;
    QString title;
    Capture(
        [] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Zifferon"), QStringLiteral("?"),
                QMessageBox::Yes | QMessageBox::Cancel);
            box.exec();
        },
        buttons, title);
    // Only the button shows the language; the title was passed in by the test.
    QVERIFY2(buttons.contains(QStringLiteral("Cancel")), qPrintable(buttons.join(u'|')));
}

void TestStandardDialogsRussian::windowDialogsSpeakRussian_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title"); // the program's own caption, kept; empty: not checked

    QTest::newRow("load") << "load" << QStringLiteral("Отмена") << QStringLiteral("Загрузить ...");
    QTest::newRow("save") << "save" << QStringLiteral("Отмена") << QStringLiteral("Сохранить ...");
    QTest::newRow("colour") << "colour" << QStringLiteral("Отмена") << QString();
}

void TestStandardDialogsRussian::windowDialogsSpeakRussian()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, title);

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ru.qm")))
        QSKIP("Qt's Russian translations are not installed (qt6-translations-l10n)");
    // As at start-up: the catalogue first, then the forms.
    static const bool installed = InstallStandardDialogTranslations();
    // The static makes the installation run once, and later rows reuse its result.
    QVERIFY(installed);
    F::Open();

    QStringList buttons;
    QString caption;
    if (dialog == QLatin1String("load"))
        Capture([] { MainForm->N6->trigger(); }, buttons, caption);
    else if (dialog == QLatin1String("save"))
        Capture([] { MainForm->N5->trigger(); }, buttons, caption);
    else
        Capture(
            [] { QTest::mouseClick(MainForm->sColorSelect, Qt::LeftButton); }, buttons, caption);

    QVERIFY2(buttons.contains(button), qPrintable(buttons.join(u'|')));
    if (!title.isEmpty())
        QCOMPARE(caption, title);
}

ZIFFERON_GUI_TEST_MAIN(TestStandardDialogsRussian)
#include "test_standard_dialogs_russian.moc"
