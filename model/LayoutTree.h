#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The text of a layout file as a tree, between the syntax (tokens, spelling)
// and the contents (which properties a page and an element have).
struct LayoutProperty;
struct LayoutCollectionItem;

struct LayoutValue
{
    enum class Kind {
        Integer,    // fits in 32 bits
        Int64,      // parsed, but no property takes it
        Float,      // with Suffix 0, 's', 'd' or 'c'
        Identifier, // names, True/False, nil, dotted component references
        String,     // Wide tells whether a "#" code of 128 or more was seen
        Set,
        List,
        Collection,
        Binary,
    };

    Kind kind = Kind::Integer;
    qint64 integer = 0;
    double floating = 0.0;
    char suffix = 0;
    QString text;        // Identifier or String
    bool wide = false;   // String only
    QStringList setItems;
    std::vector<LayoutValue> list;
    std::vector<LayoutCollectionItem> items;
    QByteArray binary;

    static LayoutValue fromInteger(qint64 v);
    static LayoutValue fromFloat(double v, char suffix = 0);
    static LayoutValue fromIdentifier(const QString& name);
    static LayoutValue fromString(const QString& s, bool wide = false);
    static LayoutValue fromSet(const QStringList& names);
    static LayoutValue fromList(std::vector<LayoutValue> values);
    static LayoutValue fromCollection(std::vector<LayoutCollectionItem> items);
    static LayoutValue fromBinary(const QByteArray& bytes);

    bool operator==(const LayoutValue&) const;
};

struct LayoutProperty
{
    QString path; // dotted, as written: "Style.Font.Height"
    LayoutValue value;
    int line = 0; // 1-based line of the property name, 0 when built in memory

    bool operator==(const LayoutProperty& o) const { return path == o.path && value == o.value; }
};

struct LayoutCollectionItem
{
    std::optional<qint64> order;
    std::vector<LayoutProperty> properties;

    bool operator==(const LayoutCollectionItem&) const = default;
};

struct LayoutObject
{
    enum class Header { Object, Inherited, Inline };

    Header header = Header::Object;
    QString name;      // empty for a nameless object
    QString className;
    std::optional<qint64> position; // "[n]" after the class name
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
    int line = 0;

    bool operator==(const LayoutObject& o) const
    {
        return header == o.header && name == o.name && className == o.className
            && position == o.position && properties == o.properties && children == o.children;
    }
};
