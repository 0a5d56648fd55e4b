#pragma once

#include "model/PageLayout.h"
#include "model/TQRPage.h"
#include "printing/PrintReport.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class TcxLabel;
class TSelectionShape;

// The page on screen: white, at full scale, its pixel size following the
// page settings at once. Its children are the selection frame, always first,
// then the numbering elements in creation order.
class TQuickRepPage : public QWidget
{
    Q_OBJECT

public:
    explicit TQuickRepPage(QWidget* parent = nullptr);

    const TQRPage& Page() const { return m_page; }
    void SetPage(const TQRPage& page);
    void SetPaperSize(TQRPaperSize size);
    void SetOrientation(TPrinterOrientation orientation);
    void SetPageWidth(double mm);  // ignored unless the paper size is Custom
    void SetPageLength(double mm); // likewise

    // Printer choice of the printing panel; never written to a layout.
    TQuickRepPrinterSettings PrinterSettings;
    // Page property lines a layout file brought that the editor keeps as read.
    std::vector<LayoutProperty> Stored;

    TSelectionShape* SelectionShape() const { return m_shape; }

    // Widget children, the frame included, as the tag rule counts them.
    int ChildCount() const;
    // The elements in child order.
    QList<TcxLabel*> Elements() const;

    // A new element on the page, in front of the others, with the given
    // values. Handlers are hooked by the window.
    TcxLabel* AddElement(const LayoutElement& element);
    // Destroys every element; the frame stays.
    void RemoveElements();

    // The selected element, which the keys work on and assistive tools are
    // told about; the window sets it as it selects and deselects.
    TcxLabel* CurrentElement() const;
    void SetCurrentElement(TcxLabel* element);

    // Keys pressed while the page has the focus, Tab included; the handler
    // answers whether it used the key.
    std::function<bool(QKeyEvent*)> OnKeyPress;

    // The page and its elements as they stand now.
    PageLayout Snapshot() const;
    // Takes the layout's page settings and replaces the elements by its ones.
    void ApplyLayout(const PageLayout& layout);

signals:
    void pixelSizeChanged();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void syncSize();
    // Tells assistive tools what has the focus on the page now.
    void announceFocus();

    TQRPage m_page;
    TSelectionShape* m_shape = nullptr;
    QPointer<TcxLabel> m_current;
};
