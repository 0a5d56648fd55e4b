#pragma once

#include "model/TColor.h"
#include "model/LayoutTree.h"
#include "layout_files/PropertyTable.h"

#include <QString>
#include <QStringList>
#include <optional>

// Values in the form the writer spells them: colours, character sets and
// cursors by name where their table has one, enumerations and Booleans by
// their declared names, sets in ascending order of their members.
LayoutValue ColorValue(TColor color);
LayoutValue CharsetValue(int charset);
LayoutValue CursorValue(int cursor);
LayoutValue BooleanValue(bool value);
LayoutValue EnumerationValue(const QStringList& names, int index);
LayoutValue SetValue(const QStringList& names, quint32 members);

// Reading back the forms above; nullopt when the value does not fit.
std::optional<qint32> IntegerOf(const PropertyDef& def, const LayoutValue& value);
std::optional<bool> BooleanOf(const LayoutValue& value);
std::optional<int> EnumerationOf(const QStringList& names, const LayoutValue& value);
std::optional<quint32> SetOf(const QStringList& names, const LayoutValue& value);
std::optional<double> FloatOf(const LayoutValue& value);
std::optional<QString> StringOf(const LayoutValue& value);

// Converts a value read from a file by the property's type into the written
// form. Throws EReadError "Invalid property value" when the value's form does
// not fit the type. References come back as the identifier read (nil
// included); events as nil.
LayoutValue ConvertPropertyValue(const PropertyDef& def, const LayoutValue& value);

// True/False/nil are recognised in any letter case.
bool IsNil(const LayoutValue& value);
