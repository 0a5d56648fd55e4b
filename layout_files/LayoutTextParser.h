#pragma once

#include "model/LayoutTree.h"

#include <QByteArray>

// The syntax phase of reading a layout: tokenises the whole text, checks it
// against the grammar and returns the root object with every line number
// (1-based) of objects and properties. Nothing after the root's closing "end"
// is read.
//
// Throws EParserError "<text> on line <n>" for syntax errors, and
// EConvertError "'%s' is not a valid integer value" / "'%s' is not a valid
// floating point value" (no line) for number tokens that do not convert.
//
// What the tree holds:
// - "True", "False", "nil" and "Null" in any letter case become identifiers
//   spelled that way; other identifiers keep their spelling.
// - A float with the "c" suffix holds the amount (the written number divided
//   by 10000); "s" and "d" values hold the written number.
// - A string value joined with "+" is one string, wide when any part was.
//
// Limits, so that no input can exhaust the stack or memory:
// - objects, lists and collections nest at most kMaxLayoutNesting deep in
//   all; an object header beyond that fails with "OBJECT expected", a list or
//   collection beyond it with "Invalid property value", on the line of the
//   keyword or bracket;
// - at most kMaxLayoutValues values (set names included) per text; the one
//   beyond fails with "Invalid property value" on its line.
inline constexpr int kMaxLayoutNesting = 100;
inline constexpr long kMaxLayoutValues = 1000000;

LayoutObject ParseLayoutText(const QByteArray& text);
