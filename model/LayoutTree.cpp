/*
 * Builds tagged values, each factory setting the kind and the fields that go with it, and compares
 * them by that kind. Fields outside the kind keep their defaults.
 */
#include "model/LayoutTree.h"

LayoutValue LayoutValue::fromInteger(qint64 v)
{
    LayoutValue value;
    // The range picks the kind: 2147483647 is Integer, 2147483648 is Int64. The number itself is
    // stored in the same field either way.
    value.kind = (v >= INT32_MIN && v <= INT32_MAX) ? Kind::Integer : Kind::Int64;
    value.integer = v;
    return value;
}

LayoutValue LayoutValue::fromFloat(double v, char suffix)
{
    LayoutValue value;
    value.kind = Kind::Float;
    value.floating = v;
    value.suffix = suffix;
    return value;
}

LayoutValue LayoutValue::fromIdentifier(const QString& name)
{
    LayoutValue value;
    value.kind = Kind::Identifier;
    value.text = name;
    return value;
}

LayoutValue LayoutValue::fromString(const QString& s, bool wide)
{
    LayoutValue value;
    value.kind = Kind::String;
    value.text = s;
    value.wide = wide;
    return value;
}

LayoutValue LayoutValue::fromSet(const QStringList& names)
{
    LayoutValue value;
    value.kind = Kind::Set;
    value.setItems = names;
    return value;
}

LayoutValue LayoutValue::fromList(std::vector<LayoutValue> values)
{
    LayoutValue value;
    value.kind = Kind::List;
    // The parameter is already the function's own copy, so moving it avoids copying the nested
    // values again.
    value.list = std::move(values);
    return value;
}

LayoutValue LayoutValue::fromCollection(std::vector<LayoutCollectionItem> items)
{
    LayoutValue value;
    value.kind = Kind::Collection;
    value.items = std::move(items);
    return value;
}

LayoutValue LayoutValue::fromBinary(const QByteArray& bytes)
{
    LayoutValue value;
    value.kind = Kind::Binary;
    value.binary = bytes;
    return value;
}

bool LayoutValue::operator==(const LayoutValue& o) const
{
    // Kinds must match first, so Integer 1 and Float 1.0 differ.
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Kind::Integer:
    case Kind::Int64: return integer == o.integer;
    case Kind::Float: return floating == o.floating && suffix == o.suffix;
    case Kind::Identifier:
    // The wide flag is left out, so strings with the same text are equal whichever way it is set.
    case Kind::String: return text == o.text;
    case Kind::Set: return setItems == o.setItems;
    case Kind::List: return list == o.list;
    case Kind::Collection: return items == o.items;
    case Kind::Binary: return binary == o.binary;
    }
    return false;
}
