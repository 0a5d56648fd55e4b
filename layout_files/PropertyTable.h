#pragma once

#include "model/LayoutTree.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the reader converts a value to, by the type of the property it names.
enum class PropertyType {
    Integer,
    Color, // integer with the colour name table
    Charset, // integer 0..255 with the character-set name table
    Cursor, // integer with the cursor name table
    Enumeration, // one of Names
    Boolean,
    Set, // a set of Names
    Float,
    String,
    Reference, // a component named by identifier, resolved after the file
    Event, // only nil: no method of the page can be named
    Object, // a nested object: its Children are the next names of a path
    StringList, // an extra streamed list of strings (Strings, DATA)
    FloatList, // Page.Values
    IntegerList, // DesignSize
    Binary,
};

// One published or streamed property of the page class or the element class,
// in declaration order. A property is written when Stored and its value
// differs from Default; one without a declared default is always written.
struct PropertyDef
{
    QString name;
    PropertyType type = PropertyType::Integer;
    QStringList names;
    std::optional<LayoutValue> defaultValue;
    bool stored = true;
    std::vector<PropertyDef> children;

    // Case-insensitive, as component streaming looks names up.
    const PropertyDef* child(const QString& childName) const;
};

// The property tree of the page class (TQuickRep) and of the element class
// (TcxLabel), roots of type Object.
const PropertyDef& QuickRepClass();
const PropertyDef& CxLabelClass();

// Every property of a class as a dotted path, in writing order.
struct PropertyPath
{
    QString path;
    const PropertyDef* def;
};
std::vector<PropertyPath> FlattenProperties(const PropertyDef& root);
