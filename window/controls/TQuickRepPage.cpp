#include "window/controls/TQuickRepPage.h"

#include "window/controls/TSelectionShape.h"
#include "window/controls/TcxLabel.h"

TQuickRepPage::TQuickRepPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Zalt_QuickRep"));
    setAutoFillBackground(true);
    // Own roles: the view around the page paints with another one.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_shape = new TSelectionShape(this);
    m_shape->setObjectName(QStringLiteral("Selection_Shape"));
    m_shape->hide();
    syncSize();
}

void TQuickRepPage::SetPage(const TQRPage& page)
{
    m_page = page;
    syncSize();
}

void TQuickRepPage::SetPaperSize(TQRPaperSize size)
{
    m_page.SetPaperSize(size);
    syncSize();
}

void TQuickRepPage::SetOrientation(TPrinterOrientation orientation)
{
    m_page.SetOrientation(orientation);
    syncSize();
}

void TQuickRepPage::SetPageWidth(double mm)
{
    m_page.SetWidth(mm);
    syncSize();
}

void TQuickRepPage::SetPageLength(double mm)
{
    m_page.SetLength(mm);
    syncSize();
}

void TQuickRepPage::syncSize()
{
    const QSize size(m_page.PixelWidth(), m_page.PixelHeight());
    if (size == this->size())
        return;
    resize(size);
    emit pixelSizeChanged();
}

int TQuickRepPage::ChildCount() const
{
    int count = 0;
    for (QObject* child : children()) {
        if (child->isWidgetType())
            ++count;
    }
    return count;
}

QList<TcxLabel*> TQuickRepPage::Elements() const
{
    QList<TcxLabel*> elements;
    for (QObject* child : children()) {
        if (auto* element = qobject_cast<TcxLabel*>(child))
            elements.append(element);
    }
    return elements;
}

TcxLabel* TQuickRepPage::AddElement(const LayoutElement& element)
{
    auto* label = new TcxLabel(this);
    label->SetElement(element);
    label->show();
    label->raise();
    return label;
}

void TQuickRepPage::RemoveElements()
{
    const QList<TcxLabel*> elements = Elements();
    for (TcxLabel* element : elements)
        delete element;
}

PageLayout TQuickRepPage::Snapshot() const
{
    PageLayout layout;
    layout.Page = m_page;
    layout.Stored = Stored;
    for (const TcxLabel* element : Elements())
        layout.Elements.push_back(element->Element());
    return layout;
}

void TQuickRepPage::ApplyLayout(const PageLayout& layout)
{
    RemoveElements();
    SetPage(layout.Page);
    Stored = layout.Stored;
    for (const LayoutElement& element : layout.Elements)
        AddElement(element);
}
