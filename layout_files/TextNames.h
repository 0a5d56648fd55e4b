#pragma once

#include "editor/TColor.h"

#include <QString>

#include <optional>

// The name tables a layout's contents need when converting property values:
// colours and character sets by their file names, and text through the
// 8-bit code page that text properties hold.
std::optional<QString> ColorName(TColor color);
std::optional<TColor> ColorFromName(const QString& name);
std::optional<QString> CharsetName(int charset);
std::optional<int> CharsetFromName(const QString& name);

// The text as an 8-bit Windows-1251 string holds it: characters the code page
// lacks become '?'.
QString ThroughWindows1251(const QString& text);
