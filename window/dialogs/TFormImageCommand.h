#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>

class QAction;
class TLayoutFileDialog;
class TMainForm;

// "Изображение бланка ..." and "Убрать изображение бланка": a picture of the
// pre-printed form shown behind the elements, stretched over the page's
// paper, for placing the elements by eye. It lives only in this window: it
// is painted on the page widget and nowhere else, so no layout file, print
// or export ever sees it.
class TFormImageCommand : public QObject
{
    Q_OBJECT

public:
    explicit TFormImageCommand(TMainForm* form);

    QAction* Load_Action = nullptr; // "Изображение бланка ..."
    QAction* Remove_Action = nullptr; // "Убрать изображение бланка"
    TLayoutFileDialog* OpenDialog = nullptr;

    // Asks for the file, then loads it.
    void Execute();
    // Reads the image; an unreadable or unsupported file raises EFOpenError
    // and leaves the page as it was.
    void Load(const QString& path);
    void Remove();
    const QImage& Image() const { return m_image; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm* m_form;
    QImage m_image;
    QPixmap m_scaled; // the image at the page's current pixel size
};
