/*
 * Names the paper of a page layout by its standard name where it has one, and by its dimensions
 * otherwise.
 */
#include "model/SheetPaper.h"

#include <QPageSize>
#include <QSizeF>

QString SheetPaper::StandardSizeName(const QPageLayout& layout)
{
    switch (layout.pageSize().id()) {
    case QPageSize::A4:
        return QStringLiteral("A4");
    case QPageSize::A3:
        return QStringLiteral("A3");
    default:
        return {};
    }
}

QString SheetPaper::MediaName(const QPageLayout& layout)
{
    if (const QString name = StandardSizeName(layout); !name.isEmpty())
        return name;
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    // Six significant digits without trailing zeros: 100 by 62.5 gives Custom.100x62.5mm.
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width(), 0, 'g', 6).arg(mm.height(), 0, 'g', 6);
}
