#pragma once

#include "model/TColor.h"

#include <QToolButton>

// A button showing a colour; a click opens the colour dialog.
class TsColorSelect : public QToolButton
{
    Q_OBJECT
public:
    explicit TsColorSelect(QWidget* parent = nullptr);

    TColor ColorValue() const { return m_color; }
    // Setting the colour by code raises nothing.
    void SetColorValue(TColor color);

    // What assistive tools call the button: the caption, then the colour.
    void SetAccessibleCaption(const QString& caption);
    // The colour in words: one of the sixteen basic colours by its name,
    // any other by its red, green and blue parts.
    static QString ColorName(TColor color);

Q_SIGNALS:
    void changed(); // the user chose a colour in the dialog

private:
    void ChooseColor();
    void UpdateSwatch();

    TColor m_color = clBlack;
    QString m_caption;
};
