#include "window/main_form/TMainForm.h"

#include "window/controls/TQuickRepPage.h"

#include <QScrollArea>
#include <QScrollBar>

void TMainForm::BuildPageView(QWidget* client)
{
    ScrollBox = new QScrollArea(client);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ScrollBox->setGeometry(0, 123, 817, 359);
    ScrollBox->setWidgetResizable(false);
    // A click on the page or an element leaves the focus where it was, so a
    // coordinate box keeps it during a drag.
    ScrollBox->setFocusPolicy(Qt::NoFocus);
    // Grey around the white page, as on a desk.
    ScrollBox->viewport()->setBackgroundRole(QPalette::Dark);
    ScrollBox->horizontalScrollBar()->setTracking(true);
    ScrollBox->verticalScrollBar()->setTracking(true);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollBox_Content"));
    Zalt_QuickRep = new TQuickRepPage(content);
    Zalt_QuickRep->move(1, 1);
    Selection_Shape = Zalt_QuickRep->SelectionShape();
    content->resize(Zalt_QuickRep->width() + 2, Zalt_QuickRep->height() + 2);
    ScrollBox->setWidget(content);

    connect(Zalt_QuickRep, &TQuickRepPage::pixelSizeChanged, this, [this] { FitScrollContent(); });
}
