#include "layout_files/LayoutFile.h"
#include "layout_files/LayoutWriter.h"
#include "layout_files/PageSettingsAfterLoad.h"
#include "window/TApplication.h"
#include "window/controls/TLayoutFileDialog.h"
#include "window/controls/TPlainMessageBox.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"
#include "window/controls/TsDecimalSpinEdit.h"
#include "window/main_form/TMainForm.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

namespace {
QString fullName(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}
} // namespace

void TMainForm::BuildFileDialogs()
{
    OpenDialog = new TLayoutFileDialog(this, QFileDialog::AcceptOpen);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    SaveDialog = new TLayoutFileDialog(this, QFileDialog::AcceptSave);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
}

void TMainForm::N3Click()
{
    Zalt_QuickRep->RemoveElements();
    SelectedElement = nullptr;
    Selection_Shape->hide();
    UpdateElementMenu();
}

bool TMainForm::AskReplaceChangedFile(const QString& name)
{
    TPlainMessageBox box(QMessageBox::Question, TApplication::Title(),
        { QStringLiteral("Файл %1 изменён другой программой после загрузки. Заменить его?")
                .arg(QDir::toNativeSeparators(name)) },
        QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TMainForm::N5Click()
{
    if (!SaveDialog->Execute())
        return;
    const QString name = fullName(SaveDialog->FileName());

    // A file this window loaded or saved may have been moved on meanwhile (a
    // batch advance, another window): putting the old numbers back would
    // print them twice, so that is the operator's call; Нет writes nothing.
    std::optional<QByteArray> expected;
    if (const auto seen = m_layoutFilesSeen.constFind(name); seen != m_layoutFilesSeen.cend()) {
        expected = *seen;
        const std::optional<QByteArray> now = ReadLayoutFileBytes(name);
        if (now && *now != *expected) {
            if (!AskReplaceChangedFile(name))
                return;
            expected = now;
        }
    }

    // No element menu may be written with the layout.
    DeselectElement();

    // The page is written from the view's origin; the user gets the view back
    // as it was, whether the save worked or not.
    QScrollBar* horizontal = ScrollBox->horizontalScrollBar();
    QScrollBar* vertical = ScrollBox->verticalScrollBar();
    const int left = horizontal->value();
    const int top = vertical->value();
    horizontal->setValue(0);
    vertical->setValue(0);
    const auto restore = qScopeGuard([=] {
        horizontal->setValue(left);
        vertical->setValue(top);
    });

    const QByteArray text = WriteLayout(Zalt_QuickRep->Snapshot());
    // Checked again while the file is held: a change after the question asks
    // once more.
    QByteArray found;
    while (!SaveLayoutTextOver(name, text, expected, &found)) {
        if (!AskReplaceChangedFile(name))
            return;
        expected = found;
    }
    m_layoutFilesSeen.insert(name, text);
}

void TMainForm::N6Click()
{
    if (!OpenDialog->Execute())
        return;
    OpenLayoutFile(OpenDialog->FileName());
}

void TMainForm::OpenLayoutFileSoon(const QString& name)
{
    // Queued: the window is up and its start-up boxes answered first, and a
    // drop returns to the dragging program before any error box.
    QMetaObject::invokeMethod(
        this,
        [this, name] {
            OpenDialog->Remember(fullName(name));
            TApplication::ShowingFailure([this, &name] { OpenLayoutFile(name); });
        },
        Qt::QueuedConnection);
}

void TMainForm::OpenLayoutFile(const QString& fileName)
{
    // The whole file is read and applied to a layout of its own first: a file
    // that fails leaves the page, its elements and the panels as they were.
    const QString name = fullName(fileName);
    QByteArray text;
    const PageLayout layout = LoadLayoutFile(name, LayoutFileLock::Exclusive, &text);
    m_layoutFilesSeen.insert(name, text);

    DeselectElement();
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    Zalt_QuickRep->ApplyLayout(layout);

    // The panel follows the page through its own handlers, so the page ends
    // as the panel would leave it (a custom size within the boxes' limits).
    switch (Zalt_QuickRep->Page().PaperSize()) {
    case TQRPaperSize::A4:
        PageSize_ComboBox->setCurrentIndex(kPaperSizeItemA4);
        break;
    case TQRPaperSize::A3:
        PageSize_ComboBox->setCurrentIndex(kPaperSizeItemA3);
        break;
    case TQRPaperSize::Custom:
        PageSize_ComboBox->setCurrentIndex(kPaperSizeItemCustom);
        PageWidth_sDecimalSpinEdit->SetValue(Zalt_QuickRep->Page().Width());
        PageHeight_sDecimalSpinEdit->SetValue(Zalt_QuickRep->Page().Length());
        break;
    default:
        break; // a paper size the list does not offer: the list keeps its item
    }
    PageSize_ComboBoxChange();
    if (Zalt_QuickRep->Page().Orientation() == TPrinterOrientation::poLandscape)
        RadioButton2->setChecked(true);
    else
        RadioButton1->setChecked(true);

    for (TcxLabel* element : Zalt_QuickRep->Elements())
        HookElementHandlers(element);
}
