// Loaded into the real window program with LD_PRELOAD, it looks at the
// program as an operator would, through Qt's public API only: every message
// box on the way is written out and answered, and once the main window is up
// with no box open, what it shows is written to standard output, one fact a
// line, and the program is asked to end as its window's closing ends it.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

void writeLine(const QString& line)
{
    QString flat = line;
    flat.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::fputs(flat.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

void describe(QWidget* window)
{
    writeLine(QStringLiteral("title ") + window->windowTitle());
    writeLine(QStringLiteral("direction ")
        + (QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr"));
    if (auto* paper = window->findChild<QComboBox*>(QStringLiteral("PageSize_ComboBox")))
        writeLine(QStringLiteral("paper ") + paper->currentText());
    if (auto* landscape = window->findChild<QRadioButton*>(QStringLiteral("RadioButton2")))
        writeLine(landscape->isChecked() ? "orientation landscape" : "orientation portrait");
    if (auto* page = window->findChild<QWidget*>(QStringLiteral("Zalt_QuickRep"))) {
        writeLine(QStringLiteral("page %1 %2").arg(page->width()).arg(page->height()));
        for (QObject* child : page->children()) {
            if (!child->inherits("TcxLabel"))
                continue;
            auto* element = static_cast<QLabel*>(child);
            writeLine(QStringLiteral("element %1 %2 %3")
                          .arg(element->text())
                          .arg(element->x())
                          .arg(element->y()));
        }
    }
}

QMainWindow* shownMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window && window->isVisible() && window->windowHandle()
            && window->windowHandle()->isExposed())
            return window;
    }
    return nullptr;
}

void look()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            writeLine(QStringLiteral("box ") + box->text());
            box->done(QMessageBox::Ok);
            return;
        }
        if (QMainWindow* window = shownMainWindow()) {
            timer->stop();
            describe(window);
            window->close();
        }
    });
    timer->start(20);
    // A program that never gets there is stuck: say so rather than hang.
    QTimer::singleShot(30000, qApp, [] {
        writeLine(QStringLiteral("stuck"));
        std::_Exit(3);
    });
}

// Runs as the application object is made; the looking starts in its first
// event loop, which may be a start-up box's.
void startLooking()
{
    QMetaObject::invokeMethod(qApp, &look, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startLooking)
