#pragma once

#include "model/TFontData.h"
#include "model/LayoutTree.h"

#include <QString>
#include <optional>
#include <vector>

// The page lines the editor never changes, with the values of the start-up
// page: a page keeps them until a file brings others, and they are always
// written. Width, Height and the Page lines come from the page settings.
std::optional<LayoutValue> PageStartupValue(const QString& path);

// Whether the path is one of the lines written for every page.
bool IsAlwaysWrittenPageLine(const QString& path);

// The page's font as its Font lines give it, start-up values for the rest;
// an element without a font of its own shows this one.
TFontData PageFont(const std::vector<LayoutProperty>& stored);
