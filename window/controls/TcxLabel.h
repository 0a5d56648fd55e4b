#pragma once

#include "barcode/BarcodeSymbol.h"
#include "model/PageLayout.h"

#include <QLabel>

#include <functional>
#include <optional>

class QMenu;

// A numbering element on the page: a white label with its own font that sizes
// itself to its text. Its values live in a LayoutElement so that the page can
// be written out or composed for printing as it stands; Left and Top are the
// widget's position and are kept in step with it.
class TcxLabel : public QLabel
{
    Q_OBJECT

public:
    using MouseHandler = std::function<void(TcxLabel*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)>;
    using NotifyHandler = std::function<void(TcxLabel*)>;

    explicit TcxLabel(QWidget* parent = nullptr);

    const LayoutElement& Element() const { return m_element; }
    void SetElement(const LayoutElement& element);

    int Left() const { return m_element.Left; }
    int Top() const { return m_element.Top; }
    void SetLeft(int left);
    void SetTop(int top);
    int Width() const { return width(); }
    int Height() const { return height(); }

    const QString& Caption() const { return m_element.Caption; }
    void SetCaption(const QString& caption);

    int Tag() const { return m_element.Tag; }
    void SetTag(int tag) { m_element.Tag = tag; }

    const TFontData& Font() const { return m_element.Font; }
    void SetFontName(const QString& name);
    void SetFontSize(int points);
    void SetFontColor(TColor color);

    // Background colour as the editor assigns it (always white on screen).
    void SetStyleColor(TColor color);

    // A symbol of the value when the font name is a symbology's; the element
    // is then as large as its symbol, turned with it.
    Symbology Symbol() const { return SymbologyOfFont(m_element.Font.Name); }
    int Angle() const;
    void SetAngle(int degrees);
    // The font the element had before it became a symbol, for giving it back.
    QString FontBeforeSymbol;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The element menu; only the selected element carries one.
    QMenu* PopupMenu = nullptr;

    // Handlers of the main window, hooked by code after creation or loading.
    MouseHandler OnMouseDown;
    MouseHandler OnMouseUp;
    MouseHandler OnMouseMove;
    NotifyHandler OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyFont();
    // The symbol of the caption, encoded again when value, font or size change.
    void refreshSymbol();
    QSize uprightSize() const;
    // Value and position make the element's accessible name.
    void nameChanged();

    LayoutElement m_element;
    QString m_announcedName;
    std::optional<BarcodeSymbol> m_symbol;
};
