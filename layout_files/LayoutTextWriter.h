#pragma once

#include "model/LayoutTree.h"

#include <QByteArray>
#include <QString>

// Writes an object tree as layout text: CR LF after every line, two spaces of
// indentation per level, "object Name: Class" (or "object Class") headers,
// "path = value" property lines, the children, "end".
//
// Values that continue over several lines (lists, strings of more than 64
// characters, collections, binary data of 32 bytes or more) put their further
// lines one level deeper than the line the value starts on. A long string
// that is a list item begins on the item's own line.
//
// Set names are written in the order the tree holds them: only the caller
// knows the set's type, so putting them in ascending order of their values
// is the caller's job.
QByteArray WriteLayoutText(const LayoutObject& root);

// A floating-point number as layout files spell it: 15 significant digits,
// "." as separator, no trailing zeros, no point for whole numbers, and the
// exponent form (1E20, 1.5E-7) beyond 15 integer digits or below 0.00001.
QString FormatLayoutFloat(double value);
