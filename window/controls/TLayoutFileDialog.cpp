#include "window/controls/TLayoutFileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>

TLayoutFileDialog::TLayoutFileDialog(QWidget* parent, QFileDialog::AcceptMode mode)
    : QFileDialog(parent)
{
    const bool saving = mode == QFileDialog::AcceptSave;
    // Qt's own dialog on every desktop, so it looks and behaves the same
    // everywhere and tests can answer it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(mode);
    setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setWindowTitle(saving ? QStringLiteral("Сохранить ...") : QStringLiteral("Загрузить ..."));
    setNameFilter(QStringLiteral("*.zif (*.zif)"));
    if (saving)
        setDefaultSuffix(QStringLiteral("zif"));
    setSizeGripEnabled(true);
}

bool TLayoutFileDialog::Execute()
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit && edit->completer())
        edit->completer()->popup()->installEventFilter(this);
    if (!m_fileName.isEmpty()) {
        selectFile(m_fileName);
    } else if (edit) {
        // Nothing confirmed yet: whatever was typed before a cancel goes.
        edit->clear();
    }
    if (exec() != QDialog::Accepted)
        return false;
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return false;
    m_fileName = files.first();
    return true;
}

bool TLayoutFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The names of a typed folder can arrive after the dialog has closed, and
    // the completion list would then open by itself over the main window.
    if (event->type() == QEvent::Show && !isVisible()) {
        if (auto* popup = qobject_cast<QWidget*>(watched))
            QMetaObject::invokeMethod(popup, &QWidget::hide, Qt::QueuedConnection);
    }
    return QFileDialog::eventFilter(watched, event);
}

void TLayoutFileDialog::hideEvent(QHideEvent* event)
{
    // The completion list (a window without a parent) and the drop-down lists
    // of the dialog are windows of their own: left open, one would stay over
    // the main window and take its next click.
    for (QCompleter* completer : findChildren<QCompleter*>())
        completer->popup()->hide();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isWindow() && w->windowType() == Qt::Popup && w->isVisible())
            w->hide();
    }
    QFileDialog::hideEvent(event);
}
