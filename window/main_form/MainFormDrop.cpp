#include "window/main_form/TMainForm.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <optional>

namespace {

// The layout a drag brings: exactly one local regular file named *.zif.
// Anything else (several files, a folder, a remote address, another kind of
// file) is no layout, even if one of them is.
std::optional<QString> draggedLayout(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    if (!path.endsWith(QLatin1String(".zif"), Qt::CaseInsensitive) || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace

bool TMainForm::LayoutDragEvent(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != this)
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    // Dragged text still goes where the widgets take it; dragged files are
    // ours everywhere on the window, so a text box never takes a file's
    // name for its text.
    if (!drag->mimeData() || !drag->mimeData()->hasUrls())
        return false;

    const std::optional<QString> layout = draggedLayout(drag->mimeData());
    // Taken as a copy or a link, never as a move: a file manager that moves
    // would delete the layout after the drop.
    const Qt::DropActions possible = drag->possibleActions();
    if (!layout || !N6->isEnabled() || !(possible & (Qt::CopyAction | Qt::LinkAction))) {
        // Refused: the pointer shows it, and a drop changes nothing.
        drag->ignore();
        return true;
    }
    drag->setDropAction((possible & Qt::CopyAction) ? Qt::CopyAction : Qt::LinkAction);
    drag->accept();
    if (type == QEvent::Drop)
        OpenLayoutFileSoon(*layout);
    return true;
}
