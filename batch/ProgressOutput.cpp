/*
 * Show either redraws one bar in place or writes plain lines, and m_drawn tells Finish whether a
 * bar is left open.
 */
#include "batch/ProgressOutput.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kBarWidth = 30;
}

ProgressOutput::ProgressOutput(QIODevice& err, bool terminal, QString label)
    : m_err(err)
    , m_terminal(terminal)
    , m_label(std::move(label))
{
}

void ProgressOutput::Show(int percent, const QString& line)
{
    if (!m_terminal) {
        m_err.write((line + QLatin1Char('\n')).toUtf8());
        return;
    }
    percent = std::clamp(percent, 0, 100);
    // Rounds down: 50 percent fills 15 of 30 cells, 99 percent 29, so only 100 fills the bar.
    const int filled = percent * kBarWidth / 100;
    const QString bar = QStringLiteral("\r%1 [%2%3] %4%")
                            .arg(m_label, QString(filled, QLatin1Char('#')),
                                QString(kBarWidth - filled, QLatin1Char(' ')))
                            .arg(percent, 3);
    m_err.write(bar.toUtf8());
    m_drawn = true;
}

void ProgressOutput::Finish()
{
    // Without a drawn bar, or on a second call, nothing is written.
    if (m_terminal && m_drawn)
        m_err.write("\n");
    m_drawn = false;
}
