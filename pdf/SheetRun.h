#pragma once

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
    };

    QPageLayout Layout;
    QString Title;
    std::vector<Text> Texts;
    std::vector<QStringList> Rows; // one sheet each; cell k belongs to Texts[k]
};
