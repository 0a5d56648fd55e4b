/*
 * Turns a page and its elements into the object tree that the text writer takes. BuildLayoutTree()
 * walks the flattened property table of each class, leaves out events and properties that are not
 * stored, and asks pageLine() or elementLine() for the value of each remaining path. An empty
 * optional means that the line is not written. Values come from the model's own fields or, for
 * other paths, from its lists of kept lines, where isDefault() helps decide whether a line is
 * needed. The tables alone set the order of the lines.
 */
#include "layout_files/LayoutTreeBuilder.h"

#include "layout_files/PageStartupValues.h"
#include "layout_files/PropertyTable.h"
#include "layout_files/PropertyValues.h"

namespace {

// Searches from the front, so the first of several lines with the same path counts. The pointer
// leads into the vector and holds only while that is unchanged; null means there is no such line.
const LayoutValue* lookup(const std::vector<LayoutProperty>& lines, const QString& path)
{
    for (const LayoutProperty& line : lines) {
        if (line.path == path)
            return &line.value;
    }
    return nullptr;
}

bool isDefault(const PropertyDef& def, const LayoutValue& value)
{
    // A declared default is the only measure when there is one: an empty string is still written
    // if its declared default is some other text. The type's own empty value counts only without a
    // declaration.
    if (def.defaultValue)
        return value == *def.defaultValue;
    switch (def.type) {
    case PropertyType::Float:
        return value.floating == 0.0;
    case PropertyType::String:
        return value.text.isEmpty();
    case PropertyType::Reference:
        return IsNil(value);
    case PropertyType::StringList:
    case PropertyType::FloatList:
        return value.list.empty();
    case PropertyType::Binary:
        return value.binary.isEmpty();
    default:
        return false; // no declared default: always written
    }
}

LayoutValue pageValues(const TQRPage& page)
{
    std::vector<LayoutValue> values;
    for (double v : page.Values())
        values.push_back(LayoutValue::fromFloat(v));
    return LayoutValue::fromList(std::move(values));
}

std::optional<LayoutValue> pageLine(const PageLayout& layout, const PropertyPath& p)
{
    // The paths held in the page's own fields return at once, without a default test, so they are
    // written whatever their value and a stored line for the same path is ignored.
    const TQRPage& page = layout.Page;
    if (p.path == QLatin1String("Width"))
        return LayoutValue::fromInteger(page.PixelWidth());
    if (p.path == QLatin1String("Height"))
        return LayoutValue::fromInteger(page.PixelHeight());
    if (p.path == QLatin1String("Page.Columns"))
        return LayoutValue::fromInteger(page.Columns());
    if (p.path == QLatin1String("Page.Orientation"))
        return EnumerationValue(p.def->names, static_cast<int>(page.Orientation()));
    if (p.path == QLatin1String("Page.PaperSize"))
        return LayoutValue::fromIdentifier(PaperSizeName(page.PaperSize()));
    if (p.path == QLatin1String("Page.Values"))
        return pageValues(page);

    // A stored line goes before the startup value; a path that has neither gets no line.
    std::optional<LayoutValue> value;
    if (const LayoutValue* stored = lookup(layout.Stored, p.path))
        value = *stored;
    else
        value = PageStartupValue(p.path);
    if (!value)
        return std::nullopt;
    // A reference that stays unset is not written, whatever line it is.
    if (p.def->type == PropertyType::Reference && IsNil(*value))
        return std::nullopt;
    if (!IsAlwaysWrittenPageLine(p.path) && isDefault(*p.def, *value))
        return std::nullopt;
    return value;
}

// Takes the part of the path after "Style.Font." as name. Pitch alone is compared with its
// default; the other known names always give a line, and an unknown name gives none.
std::optional<LayoutValue> fontLine(
    const TFontData& font, const PropertyPath& p, const QString& name)
{
    if (name == QLatin1String("Charset"))
        return CharsetValue(font.Charset);
    if (name == QLatin1String("Color"))
        return ColorValue(font.Color);
    if (name == QLatin1String("Height"))
        return LayoutValue::fromInteger(font.Height);
    if (name == QLatin1String("Name"))
        return LayoutValue::fromString(font.Name);
    if (name == QLatin1String("Pitch")) {
        const LayoutValue pitch = EnumerationValue(p.def->names, font.Pitch);
        return isDefault(*p.def, pitch) ? std::nullopt : std::optional(pitch);
    }
    if (name == QLatin1String("Style"))
        return SetValue(p.def->names, static_cast<quint32>(font.Style));
    return std::nullopt;
}

std::optional<LayoutValue> elementLine(const LayoutElement& element, const PropertyPath& p)
{
    if (p.path == QLatin1String("Tag"))
        return element.Tag != 0 ? std::optional(LayoutValue::fromInteger(element.Tag))
                                : std::nullopt;
    // Left and Top are written even when they are 0, unlike Tag.
    if (p.path == QLatin1String("Left"))
        return LayoutValue::fromInteger(element.Left);
    if (p.path == QLatin1String("Top"))
        return LayoutValue::fromInteger(element.Top);
    if (p.path == QLatin1String("Caption"))
        return element.Caption.isEmpty() ? std::nullopt
                                         : std::optional(LayoutValue::fromString(element.Caption));
    // ParentFont is written only when false, and the font lines below follow the same switch: an
    // element that uses its parent's font gets neither.
    if (p.path == QLatin1String("ParentFont"))
        return element.ParentFont ? std::nullopt : std::optional(BooleanValue(false));
    if (p.path == QLatin1String("Style.Color"))
        return element.StyleColorAssigned ? std::optional(ColorValue(element.StyleColor))
                                          : std::nullopt;
    // "Style.Font." has 11 characters, so "Style.Font.Height" is passed on as "Height".
    if (p.path.startsWith(QLatin1String("Style.Font.")))
        return element.ParentFont ? std::nullopt : fontLine(element.Font, p, p.path.mid(11));

    const LayoutValue* value = lookup(element.Extra, p.path);
    if (!value || isDefault(*p.def, *value))
        return std::nullopt;
    // A self-sizing element's size follows its caption and font.
    if (p.path == QLatin1String("Width") || p.path == QLatin1String("Height")) {
        const LayoutValue* autoSize = lookup(element.Extra, QStringLiteral("AutoSize"));
        // A missing AutoSize line counts as self-sizing: a Width of 120 is written only if Extra
        // also holds AutoSize as false.
        if (!autoSize || !(*autoSize == BooleanValue(false)))
            return std::nullopt;
    }
    return *value;
}

} // namespace

LayoutObject BuildLayoutTree(const PageLayout& layout)
{
    LayoutObject root;
    root.name = QStringLiteral("Zalt_QuickRep");
    root.className = QStringLiteral("TQuickRep");
    for (const PropertyPath& p : FlattenProperties(QuickRepClass())) {
        if (!p.def->stored || p.def->type == PropertyType::Event)
            continue;
        if (auto value = pageLine(layout, p))
            root.properties.push_back({ p.path, std::move(*value), 0 });
    }

    // Flattened once, since every element is written as the same class.
    const std::vector<PropertyPath> elementPaths = FlattenProperties(CxLabelClass());
    for (const LayoutElement& element : layout.Elements) {
        LayoutObject child;
        child.name = element.Name;
        child.className = QStringLiteral("TcxLabel");
        for (const PropertyPath& p : elementPaths) {
            if (!p.def->stored || p.def->type == PropertyType::Event)
                continue;
            if (auto value = elementLine(element, p))
                child.properties.push_back({ p.path, std::move(*value), 0 });
        }
        // Children keep the order of layout.Elements.
        root.children.push_back(std::move(child));
    }
    return root;
}
