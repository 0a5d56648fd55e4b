#pragma once

#include "model/TColor.h"
#include "model/TFontData.h"
#include "model/TQRPage.h"
#include "model/LayoutTree.h"

#include <QString>
#include <vector>

// One numbering element: its value text, position in page pixels, font and
// ordinal tag. Extra holds further property lines a file from elsewhere
// brought, kept so that saving writes them back.
struct LayoutElement
{
    QString Name; // empty for the editor's elements; a file from elsewhere may name them
    int Tag = 0;
    int Left = 0;
    int Top = 0;
    QString Caption;
    bool ParentFont = true;
    bool StyleColorAssigned = false; // true for elements made in the editor
    TColor StyleColor = clWhite;
    TFontData Font;
    std::vector<LayoutProperty> Extra;

    bool operator==(const LayoutElement&) const = default;
};

// The page as the editor holds it and a layout file stores it: page settings,
// further property lines kept as read, and the elements in page order.
struct PageLayout
{
    TQRPage Page;
    std::vector<LayoutProperty> Stored;
    std::vector<LayoutElement> Elements;

    bool operator==(const PageLayout&) const = default;
};
