#pragma once

#include "barcode/Symbology.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <vector>

// Everything one print request puts on paper, copied out of the report and its
// table when the request starts: the sheet, the texts and the rows of the
// request's range only. The rendering thread works on this copy alone.
struct SheetRun
{
    struct Text
    {
        double XMm = 0; // from the sheet's corner
        double YMm = 0;
        QFont Font;
        QColor Color;
        // A symbol of the value instead of its text, its module set by Points.
        Symbology Symbol = Symbology::None;
        double Points = 0; // the element's size
        double Angle = 0; // degrees counter-clockwise
    };

    QPageLayout Layout;
    QString Title;
    std::vector<Text> Texts;
    std::vector<QStringList> Rows; // one sheet each; cell k belongs to Texts[k]
};
