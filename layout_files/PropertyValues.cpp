/*
 * Converts layout values in both directions: one group of functions makes a value from a plain
 * number, flag or mask, and the group ending in Of reads one back, giving nullopt when the kind
 * does not fit. ConvertPropertyValue joins the two, reading a value by the property's type and
 * making it anew, so that different spellings of the same thing end up in one form. It is also
 * where a misfit becomes an EReadError; the readers themselves report it only through nullopt.
 */
#include "layout_files/PropertyValues.h"

#include "model/Exceptions.h"
#include "layout_files/ValueNames.h"
#include "layout_files/Windows1251.h"

#include <algorithm>

namespace {

const QString kInvalidValue = QStringLiteral("Invalid property value");

// Being noreturn, it lets the code after a failed check use the optional without an else, and lets
// a case end without break or return.
[[noreturn]] void invalidValue()
{
    throw EReadError(kInvalidValue);
}

struct NamedInt
{
    const char* name;
    int value;
};

// Written by name when the table has one; crSizeAll comes before its older
// alias so that the current name is the one written.
const NamedInt kCursors[] = {
    { "crDefault", 0 },
    { "crNone", -1 },
    { "crArrow", -2 },
    { "crCross", -3 },
    { "crIBeam", -4 },
    { "crSizeAll", -22 },
    { "crSize", -22 },
    { "crSizeNESW", -6 },
    { "crSizeNS", -7 },
    { "crSizeNWSE", -8 },
    { "crSizeWE", -9 },
    { "crUpArrow", -10 },
    { "crHourGlass", -11 },
    { "crDrag", -12 },
    { "crNoDrop", -13 },
    { "crHSplit", -14 },
    { "crVSplit", -15 },
    { "crMultiDrag", -16 },
    { "crSQLWait", -17 },
    { "crNo", -18 },
    { "crAppStart", -19 },
    { "crHelp", -20 },
    { "crHandPoint", -21 },
};

// The first match in table order wins, so -22 gives crSizeAll and not crSize.
std::optional<QString> cursorName(int value)
{
    for (const NamedInt& c : kCursors) {
        if (c.value == value)
            return QString::fromLatin1(c.name);
    }
    return std::nullopt;
}

// Each alias is accepted: crSize and crSizeAll both give -22, which is then written as crSizeAll.
std::optional<int> cursorFromName(const QString& name)
{
    for (const NamedInt& c : kCursors) {
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    return std::nullopt;
}

qsizetype indexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

LayoutValue namedOrInteger(const std::optional<QString>& name, int value)
{
    return name ? LayoutValue::fromIdentifier(*name) : LayoutValue::fromInteger(value);
}

// The same for a lookup that reports a missing name as an empty string instead of nullopt.
LayoutValue namedOrInteger(const QString& name, int value)
{
    return !name.isEmpty() ? LayoutValue::fromIdentifier(name) : LayoutValue::fromInteger(value);
}

// One item that is not a string rejects the whole list; an empty list is valid.
std::optional<QStringList> stringListOf(const LayoutValue& value)
{
    if (value.kind != LayoutValue::Kind::List)
        return std::nullopt;
    QStringList strings;
    for (const LayoutValue& item : value.list) {
        const auto text = StringOf(item);
        if (!text)
            return std::nullopt;
        strings << *text;
    }
    return strings;
}

} // namespace

LayoutValue ColorValue(TColor color)
{
    return namedOrInteger(ColorToIdent(color), color);
}

LayoutValue CharsetValue(int charset)
{
    return namedOrInteger(CharsetToIdent(charset), charset);
}

LayoutValue CursorValue(int cursor)
{
    return namedOrInteger(cursorName(cursor), cursor);
}

LayoutValue BooleanValue(bool value)
{
    return LayoutValue::fromIdentifier(value ? QStringLiteral("True") : QStringLiteral("False"));
}

// An index outside names gives an identifier with empty text, as QStringList::value does not fail,
// so callers pass an index they know to be in range.
LayoutValue EnumerationValue(const QStringList& names, int index)
{
    return LayoutValue::fromIdentifier(names.value(index));
}

// Members come out in the order of names, whatever order they were read in. The mask has 32 bits,
// so names may hold at most 32 entries; bits beyond the end of names are dropped.
LayoutValue SetValue(const QStringList& names, quint32 members)
{
    QStringList items;
    for (int i = 0; i < names.size(); ++i) {
        if (members & (1u << i))
            items << names[i];
    }
    return LayoutValue::fromSet(items);
}

bool IsNil(const LayoutValue& value)
{
    return value.kind == LayoutValue::Kind::Identifier
        && value.text.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0;
}

// A number is taken whatever def's type is. An identifier counts only for the three types with a
// name table, so a name given for a plain integer is nullopt.
std::optional<qint32> IntegerOf(const PropertyDef& def, const LayoutValue& value)
{
    if (value.kind == LayoutValue::Kind::Integer)
        return static_cast<qint32>(value.integer);
    if (value.kind != LayoutValue::Kind::Identifier)
        return std::nullopt;
    switch (def.type) {
    case PropertyType::Color:
        return ColorFromIdent(value.text);
    case PropertyType::Charset:
        return CharsetFromIdent(value.text);
    case PropertyType::Cursor:
        return cursorFromName(value.text);
    default:
        return std::nullopt;
    }
}

// Only the identifiers count, in any case; the integers 0 and 1 are no booleans.
std::optional<bool> BooleanOf(const LayoutValue& value)
{
    if (value.kind != LayoutValue::Kind::Identifier)
        return std::nullopt;
    if (value.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Only a name is accepted, not its index as a number.
std::optional<int> EnumerationOf(const QStringList& names, const LayoutValue& value)
{
    if (value.kind != LayoutValue::Kind::Identifier)
        return std::nullopt;
    const auto index = indexOfName(names, value.text);
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

// A name given twice sets its bit once. With akLeft and akTop first in names, a set read as akTop,
// akLeft gives 0x3 and is written back as akLeft, akTop.
std::optional<quint32> SetOf(const QStringList& names, const LayoutValue& value)
{
    if (value.kind != LayoutValue::Kind::Set)
        return std::nullopt;
    quint32 members = 0;
    for (const QString& item : value.setItems) {
        // A name that is no member of the set's type is passed over.
        const auto index = indexOfName(names, item);
        if (index >= 0)
            members |= 1u << index;
    }
    return members;
}

// A whole number may stand for a float, so 210 is read as 210.0.
std::optional<double> FloatOf(const LayoutValue& value)
{
    if (value.kind == LayoutValue::Kind::Float)
        return value.floating;
    if (value.kind == LayoutValue::Kind::Integer)
        return static_cast<double>(value.integer);
    return std::nullopt;
}

std::optional<QString> StringOf(const LayoutValue& value)
{
    if (value.kind != LayoutValue::Kind::String)
        return std::nullopt;
    // Text properties hold 8-bit text: a wide string loses what the code page
    // cannot hold.
    return value.wide ? DecodeWindows1251(EncodeWindows1251(value.text)) : value.text;
}

// Returns a new value and leaves the argument alone. Converting a result again changes nothing for
// enumerations, sets and booleans, since they already have the table's spelling.
LayoutValue ConvertPropertyValue(const PropertyDef& def, const LayoutValue& value)
{
    switch (def.type) {
    case PropertyType::Integer:
    case PropertyType::Color:
    case PropertyType::Charset:
    case PropertyType::Cursor: {
        const auto number = IntegerOf(def, value);
        if (!number)
            invalidValue();
        if (def.type == PropertyType::Color)
            return ColorValue(*number);
        // The mask comes before the name lookup: 256 becomes 0 and -1 becomes 255.
        if (def.type == PropertyType::Charset)
            return CharsetValue(*number & 0xFF); // a byte-sized property keeps the low byte
        if (def.type == PropertyType::Cursor)
            return CursorValue(*number);
        return LayoutValue::fromInteger(*number);
    }
    case PropertyType::Enumeration: {
        const auto index = EnumerationOf(def.names, value);
        if (!index)
            invalidValue();
        return EnumerationValue(def.names, *index);
    }
    case PropertyType::Boolean: {
        const auto flag = BooleanOf(value);
        if (!flag)
            invalidValue();
        return BooleanValue(*flag);
    }
    case PropertyType::Set: {
        const auto members = SetOf(def.names, value);
        if (!members)
            invalidValue();
        return SetValue(def.names, *members);
    }
    case PropertyType::Float: {
        const auto number = FloatOf(value);
        if (!number)
            invalidValue();
        return LayoutValue::fromFloat(*number);
    }
    case PropertyType::String: {
        const auto text = StringOf(value);
        if (!text)
            invalidValue();
        return LayoutValue::fromString(*text);
    }
    // Any identifier passes, nil included, and is kept as spelled; whether the component exists is
    // not checked here.
    case PropertyType::Reference:
        if (value.kind != LayoutValue::Kind::Identifier)
            invalidValue();
        return value;
    // nil is matched in any case but always returned in lower case.
    case PropertyType::Event:
        if (!IsNil(value))
            invalidValue();
        return LayoutValue::fromIdentifier(QStringLiteral("nil"));
    // An object has no value of its own, only its children do, so a value given for one is an
    // error.
    case PropertyType::Object:
        invalidValue();
    case PropertyType::StringList: {
        const auto strings = stringListOf(value);
        if (!strings)
            invalidValue();
        std::vector<LayoutValue> items;
        for (const QString& s : *strings)
            items.push_back(LayoutValue::fromString(s));
        return LayoutValue::fromList(std::move(items));
    }
    // The two lists differ in strictness: a float list takes whole numbers and turns them into
    // floats, while an integer list rejects a float. One bad item fails the whole value.
    case PropertyType::FloatList:
    case PropertyType::IntegerList: {
        if (value.kind != LayoutValue::Kind::List)
            invalidValue();
        std::vector<LayoutValue> items;
        for (const LayoutValue& item : value.list) {
            if (def.type == PropertyType::IntegerList) {
                if (item.kind != LayoutValue::Kind::Integer)
                    invalidValue();
                items.push_back(LayoutValue::fromInteger(item.integer));
            } else {
                const auto number = FloatOf(item);
                if (!number)
                    invalidValue();
                items.push_back(LayoutValue::fromFloat(*number));
            }
        }
        return LayoutValue::fromList(std::move(items));
    }
    case PropertyType::Binary:
        if (value.kind != LayoutValue::Kind::Binary)
            invalidValue();
        return value;
    }
    // Reached only by a type value that is none of the enumerators.
    invalidValue();
}
