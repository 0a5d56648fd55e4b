#pragma once

#include "model/TColor.h"

#include <QString>

#include <optional>

// The names layout files use for colours and font character sets. Reading
// compares names without regard to letter case; writing uses the spelling of
// the table.
std::optional<TColor> ColorFromIdent(const QString& name);
QString ColorToIdent(TColor color); // empty when the colour has no name

std::optional<int> CharsetFromIdent(const QString& name);
QString CharsetToIdent(int charset); // empty when the code has no name
