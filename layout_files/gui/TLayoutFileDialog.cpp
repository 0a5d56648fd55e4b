#include "layout_files/gui/TLayoutFileDialog.h"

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
    if (!m_fileName.isEmpty()) {
        selectFile(m_fileName);
    } else if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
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
