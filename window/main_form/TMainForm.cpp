#include "window/main_form/TMainForm.h"

#include "window/dialogs/TAbout_Form.h"
#include "window/controls/TStatusBar.h"
#include "window/controls/TQuickRepPage.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

TMainForm* MainForm = nullptr;

namespace {
// Design client area (menu bar not counted) and the smallest one allowed.
constexpr int kClientWidth = 819;
constexpr int kClientHeight = 503;
constexpr int kMinClientHeight = 454;
// The scroll box keeps this gap to the client's right and bottom edges.
constexpr int kScrollBoxTop = 123;
constexpr int kScrollBoxGap = 2;
} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zalt Zifferon"));

    // A small sans face close to the classic 8-point dialog font, so that
    // the captions fit the designed control positions.
    QFont small(QStringLiteral("Liberation Sans"));
    small.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    small.setPixelSize(11);
    setFont(small);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_client);

    BuildPageSettingsPanel(m_client);
    BuildElementPanel(m_client);
    BuildPrintPanel(m_client);
    BuildPageView(m_client);
    BuildMenus();
    BuildFileDialogs();
    StatusBar = new TStatusBar(this);
    setStatusBar(StatusBar);

    const int menuHeight = MainMenu1->sizeHint().height();
    setMinimumSize(kClientWidth, kMinClientHeight + menuHeight);
    resize(kClientWidth, kClientHeight + menuHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    ConnectPageSettingsPanel();
    ConnectElementPanel();
    ConnectPrintPanel();
    ConnectMenus();
    BuildKeyboardCommands();
    NameControls();

    // One filter for the whole application: pointer tracking, dragging and
    // click-away deselection (and the scroll box's anchoring).
    qApp->installEventFilter(this);
    // A layout dragged from a file manager opens as Загрузить opens it;
    // LayoutDragEvent decides for every part of the window.
    setAcceptDrops(true);

    FormCreate();
}

TMainForm::~TMainForm()
{
    // Closing the window moves the focus away from a focused spin box, whose
    // exit handler would then run on a window already half destroyed.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    AbandonPrintRun();
    qApp->removeEventFilter(this);
    if (MainForm == this)
        MainForm = nullptr;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        AnchorScrollBox();
    if (LayoutDragEvent(watched, event))
        return true;
    AppMessageFilter(watched, event);
    return false;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMainForm::AnchorScrollBox()
{
    // Only the scroll box follows the window's size; the panels stay put.
    ScrollBox->setGeometry(0, kScrollBoxTop, m_client->width() - kScrollBoxGap,
                           m_client->height() - kScrollBoxTop - kScrollBoxGap);
}

void TMainForm::FitScrollContent()
{
    // The page sits at 1,1 with the same margin on its far sides.
    QWidget* content = ScrollBox->widget();
    content->resize(Zalt_QuickRep->x() + Zalt_QuickRep->width() + 1,
                    Zalt_QuickRep->y() + Zalt_QuickRep->height() + 1);
}

void TMainForm::N8Click()
{
    // No waiting for a print run: its worker and render are abandoned.
    AbandonPrintRun();
    QApplication::quit();
}

void TMainForm::N9Click()
{
    if (About_Form)
        About_Form->ShowModal();
}
