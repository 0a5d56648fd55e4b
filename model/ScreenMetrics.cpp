/*
 * Converts millimetres to pixels with the resolution asked for afresh on each call, so 210 mm at
 * 96 per inch gives 793.7, hence 794.
 */
#include "model/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

int ScreenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return qRound(screen->logicalDotsPerInch());
    }
    return 96;
}

int MillimetresToPixels(double mm)
{
    return static_cast<int>(std::lround(mm * ScreenPixelsPerInch() / 25.4));
}
