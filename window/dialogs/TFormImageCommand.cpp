#include "window/dialogs/TFormImageCommand.h"

#include "window/TApplication.h"
#include "window/main_form/TMainForm.h"
#include "model/Exceptions.h"
#include "window/controls/TQuickRepPage.h"
#include "window/controls/TLayoutFileDialog.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QMenu>
#include <QPainter>

TFormImageCommand::TFormImageCommand(TMainForm* form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("FormImageCommand"));
    Load_Action = form->View_Menu->addAction(QStringLiteral("Изображение бланка ..."));
    Load_Action->setObjectName(QStringLiteral("FormImage_Action"));
    Remove_Action = form->View_Menu->addAction(QStringLiteral("Убрать изображение бланка"));
    Remove_Action->setObjectName(QStringLiteral("RemoveFormImage_Action"));
    Remove_Action->setEnabled(false);
    connect(Load_Action, &QAction::triggered, this, [this] { Execute(); });
    connect(Remove_Action, &QAction::triggered, this, [this] { Remove(); });

    OpenDialog = new TLayoutFileDialog(form, QFileDialog::AcceptOpen);
    OpenDialog->setObjectName(QStringLiteral("FormImage_Dialog"));
    OpenDialog->setWindowTitle(QStringLiteral("Изображение бланка ..."));
    OpenDialog->setNameFilters({ QStringLiteral("*.png *.jpg *.jpeg *.bmp *.tif *.tiff"),
        QStringLiteral("*") });

    // Painted by the page's own paint event, after its white and before its
    // elements; no widget is added, so the page's children, the pointer and
    // the coordinates stay exactly as they are.
    form->Zalt_QuickRep->installEventFilter(this);
}

void TFormImageCommand::Execute()
{
    if (!OpenDialog->Execute())
        return;
    try {
        Load(OpenDialog->FileName());
    } catch (const Exception& e) {
        TApplication::ShowException(e.message());
    }
}

void TFormImageCommand::Load(const QString& path)
{
    QImageReader reader(path);
    // The scan's own rotation, as a viewer would show it.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        throw EFOpenError(QStringLiteral("Cannot read the form image \"%1\". %2")
                              .arg(QDir::toNativeSeparators(path), reader.errorString()));
    }
    m_image = std::move(image);
    m_scaled = QPixmap();
    Remove_Action->setEnabled(true);
    m_form->Zalt_QuickRep->update();
}

void TFormImageCommand::Remove()
{
    m_image = QImage();
    m_scaled = QPixmap();
    Remove_Action->setEnabled(false);
    m_form->Zalt_QuickRep->update();
}

bool TFormImageCommand::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || m_image.isNull() || watched != m_form->Zalt_QuickRep)
        return false;
    QWidget* page = m_form->Zalt_QuickRep;
    // The page's pixel size is its paper in millimetres at screen resolution,
    // so stretching over it puts the scan's millimetres on the page's.
    if (m_scaled.size() != page->size()) {
        m_scaled = QPixmap::fromImage(m_image.scaled(
            page->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QPainter painter(page);
    painter.drawPixmap(0, 0, m_scaled);
    return false;
}
