#include "layout_files/NativeFileName.h"
#include "window/main_form/TMainForm.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <optional>
#include <sys/stat.h>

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
    // file://otherhost/... is that host's file, not ours of the same path.
    const QString host = urls.first().host();
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return std::nullopt;
    // The name as the system's bytes: a file manager sends a name that is
    // not UTF-8 percent-encoded, and it must still name that file.
    const QByteArray bytes
        = QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1());
    struct stat status
    {
    };
    if (!bytes.toLower().endsWith(".zif") || ::stat(bytes.constData(), &status) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    return DecodeFileName(bytes);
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

    // The file is looked at once, as the drag comes over a widget, not at
    // every move of the pointer.
    if (type == QEvent::DragEnter)
        m_draggedLayout = draggedLayout(drag->mimeData());
    const std::optional<QString> layout = m_draggedLayout;
    if (type == QEvent::Drop)
        m_draggedLayout.reset();
    // Taken as a copy or a link, never as a move: a file manager that moves
    // would delete the layout after the drop.
    const Qt::DropActions possible = drag->possibleActions();
    // While a dialog waits for an answer the page stays as that dialog saw it.
    if (!layout || !N6->isEnabled() || QApplication::activeModalWidget()
        || !(possible & (Qt::CopyAction | Qt::LinkAction))) {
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
