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

Q_SIGNALS:
    void changed(); // the user chose a colour in the dialog

private:
    void ChooseColor();
    void UpdateSwatch();

    TColor m_color = clBlack;
};
