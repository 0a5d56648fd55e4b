#pragma once

#include <QIODevice>
#include <QString>

// Progress of a print or export on standard error: a bar that redraws itself
// on a terminal, else the window's status lines, one per step.
class ProgressOutput
{
public:
    ProgressOutput(QIODevice& err, bool terminal, QString label);

    // percent 0..100; `line` is what a non-terminal gets, verbatim.
    void Show(int percent, const QString& line);
    // Ends the bar's line on a terminal.
    void Finish();

private:
    QIODevice& m_err;
    bool m_terminal;
    QString m_label;
    bool m_drawn = false;
};
