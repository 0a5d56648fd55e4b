#include "window/controls/TPlainMessageBox.h"

#include "model/OneLine.h"

TPlainMessageBox::TPlainMessageBox(Icon icon, const QString& title, const QStringList& lines,
    StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, QString(), buttons, parent)
{
    // Qt would take a text with a known tag on its first line for HTML.
    setTextFormat(Qt::PlainText);
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown << OneLine(line);
    setText(shown.join(QLatin1Char('\n')));
}
