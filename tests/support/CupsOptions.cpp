/*
 * Finds the two lpoptions files through the environment at each call, and compares text positions
 * of two PDFs to measure a printer's shift.
 */
#include "tests/support/CupsOptions.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {
constexpr double kToleranceMm = 0.01;
}

QStringList CupsOptions::Files()
{
    return { QDir(qEnvironmentVariable("CUPS_SERVERROOT")).filePath(QStringLiteral("lpoptions")),
        QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral(".cups/lpoptions")) };
}

QString CupsOptions::EditedFile()
{
    return Files().last();
}

QByteArray CupsOptions::Kept()
{
    QByteArray all;
    for (const QString& file : Files()) {
        if (QFile::exists(file))
            all += TestFiles::ReadAll(file);
    }
    return all;
}

bool CupsOptions::MovedBy(
    const QList<QPointF>& shifted, const QList<QPointF>& plain, double right, double down)
{
    if (shifted.isEmpty() || shifted.size() != plain.size())
        return false;
    // With right 2 and down 3, a plain origin at (10, 100) must be found at (12, 97): 12 - 10 - 2
    // and 97 - 100 + 3 are both 0.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // The PDF counts up from the bottom: down is less.
        if (std::abs(shifted[i].x() - plain[i].x() - right) > kToleranceMm
            || std::abs(shifted[i].y() - plain[i].y() + down) > kToleranceMm)
            return false;
    }
    return true;
}
