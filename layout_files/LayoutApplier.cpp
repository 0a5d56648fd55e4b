/*
 * Applies a parsed tree of layout objects to a page layout: the root's properties go to the page,
 * and its children add or update elements. Each property path is resolved against a class's
 * property table and its value converted, then a setter writes it to a field or to a list of
 * stored lines. The list of element states runs parallel to the layout's elements, with an empty
 * entry for an element the tree has not touched. Data set, references and fonts are settled in a
 * last step, since they depend on lines that may come later.
 */
#include "layout_files/LayoutApplier.h"

#include "model/Exceptions.h"
#include "model/TFontData.h"
#include "layout_files/PageStartupValues.h"
#include "layout_files/PropertyTable.h"
#include "layout_files/PropertyValues.h"

#include <algorithm>

namespace {

const QString kElementClass = QStringLiteral("TcxLabel");
const QString kDataSetTarget = QStringLiteral("MainForm.Data_ClientDataSet");

// The definition is a pointer into the property table, not a copy.
struct ResolvedPath
{
    const PropertyDef* def;
    QString path; // with the declared spelling of every name
};

// Walks the table one name at a time and collects the declared names, so the setters can compare
// paths exactly whatever spelling the lookup accepted.
ResolvedPath resolvePath(const PropertyDef& root, const QString& written)
{
    const QStringList names = written.split(QLatin1Char('.'));
    const PropertyDef* current = &root;
    QStringList canonical;
    for (int i = 0; i < names.size(); ++i) {
        const PropertyDef* next = current->child(names[i]);
        if (!next)
            throw EReadError(QStringLiteral("Property %1 does not exist").arg(names[i]));
        // Each name except the last must be an object, as only an object has members: in
        // Font.Size, Font has to be one.
        if (i + 1 < names.size() && next->type != PropertyType::Object)
            throw EReadError(QStringLiteral("Invalid property path"));
        canonical << next->name;
        current = next;
    }
    return { current, canonical.join(QLatin1Char('.')) };
}

// Keeps one line per path. A repeated path changes its line in place, so the order is that of
// first appearance.
void upsert(std::vector<LayoutProperty>& lines, const QString& path, const LayoutValue& value)
{
    for (LayoutProperty& line : lines) {
        if (line.path == path) {
            line.value = value;
            return;
        }
    }
    lines.push_back({ path, value, 0 });
}

void remove(std::vector<LayoutProperty>& lines, const QString& path)
{
    std::erase_if(lines, [&](const LayoutProperty& line) { return line.path == path; });
}

// The result points into the list, or is null when the path has no line. Adding or removing lines
// can invalidate it.
const LayoutValue* lookup(const std::vector<LayoutProperty>& lines, const QString& path)
{
    for (const LayoutProperty& line : lines) {
        if (line.path == path)
            return &line.value;
    }
    return nullptr;
}

// The page keeps a line only where it differs from the start-up page, so a
// page read from the editor's own file equals the page that wrote it.
void keepPageLine(
    std::vector<LayoutProperty>& stored, const QString& path, const LayoutValue& value)
{
    // A path without a start-up value is stored whatever its value. Returning to the start-up
    // value also removes a differing line stored earlier.
    const std::optional<LayoutValue> startup = PageStartupValue(path);
    if (startup && *startup == value)
        remove(stored, path);
    else
        upsert(stored, path, value);
}

// A value that yields no integer counts as 0.
int integerOf(const PropertyDef& def, const LayoutValue& value)
{
    return IntegerOf(def, value).value_or(0);
}

// A size line stores the height it gives; one whose height needs more than
// 32 bits is refused like any other integer that does not fit.
int heightForSize(const PropertyDef& def, const LayoutValue& value)
{
    const std::optional<int> height = TFontData::HeightForSize(integerOf(def, value));
    if (!height)
        throw EReadError(QStringLiteral("Invalid property value"));
    return *height;
}

// Builds messages such as "Error reading Label1.Left: Invalid property value".
QString wrap(const QString& object, const QString& path, const QString& message)
{
    return QStringLiteral("Error reading ") + object + QLatin1Char('.') + path
        + QStringLiteral(": ") + message;
}

QStringList stringsOf(const LayoutValue& list)
{
    QStringList strings;
    for (const LayoutValue& item : list.list)
        strings << item.text;
    return strings;
}

LayoutValue stringList(const QStringList& strings)
{
    std::vector<LayoutValue> items;
    for (const QString& s : strings)
        items.push_back(LayoutValue::fromString(s));
    return LayoutValue::fromList(std::move(items));
}

} // namespace

// Elements already in the layout start with an empty state, which marks them as untouched.
LayoutApplier::LayoutApplier(PageLayout& layout)
    : m_layout(layout)
    , m_states(layout.Elements.size())
{
}

void LayoutApplier::apply(const LayoutObject& root)
{
    // Whatever the root is called, it is read as the page, which keeps its
    // own name; the name only labels messages.
    m_rootName = root.name.isEmpty() ? root.className : root.name;
    for (const LayoutProperty& property : root.properties)
        applyPageProperty(property);
    for (const LayoutObject& child : root.children)
        applyChild(child);
    complete();
}

void LayoutApplier::applyPageProperty(const LayoutProperty& property)
{
    try {
        const ResolvedPath resolved = resolvePath(QuickRepClass(), property.path);
        const LayoutValue value = ConvertPropertyValue(*resolved.def, property.value);
        setPageValue(resolved.path, *resolved.def, value);
    } catch (const Exception& e) {
        // Whatever kind of exception was raised leaves here as a read error, labelled with the
        // path as the file wrote it.
        throw EReadError(wrap(m_rootName, property.path, e.message()));
    }
}

void LayoutApplier::setPageValue(
    const QString& path, const PropertyDef& def, const LayoutValue& value)
{
    TQRPage& page = m_layout.Page;
    // These lines have passed the path and value checks by now, so a malformed one still fails,
    // but a good one changes nothing.
    if (def.type == PropertyType::Event || path == QLatin1String("Name"))
        return;
    if (path == QLatin1String("Width")) {
        page.SetPixelWidth(integerOf(def, value));
    } else if (path == QLatin1String("Height")) {
        page.SetPixelHeight(integerOf(def, value));
    } else if (path == QLatin1String("Page.Orientation")) {
        page.SetOrientation(
            static_cast<TPrinterOrientation>(EnumerationOf(def.names, value).value_or(0)));
    } else if (path == QLatin1String("Page.PaperSize")) {
        page.SetPaperSize(static_cast<TQRPaperSize>(EnumerationOf(def.names, value).value_or(0)));
    } else if (path == QLatin1String("Page.Columns")) {
        page.SetColumns(integerOf(def, value));
    } else if (path == QLatin1String("Page.Values")) {
        // The length is checked before the first write, so a list that is too long changes
        // nothing. A shorter one sets the leading values and leaves the rest.
        if (value.list.size() > page.Values().size())
            throw EReadError(QStringLiteral("Invalid property value"));
        for (size_t i = 0; i < value.list.size(); ++i)
            page.SetValue(static_cast<int>(i), value.list[i].floating);
    } else if (path == QLatin1String("Page.Width")) {
        page.SetWidth(value.floating);
    } else if (path == QLatin1String("Page.Length")) {
        page.SetLength(value.floating);
    } else if (def.type == PropertyType::Float && path.startsWith(QLatin1String("Page."))) {
        // A name's place in this list is its index among the page's values, and the empty strings
        // keep the other places. Page.TopMargin is at index 2.
        static const QStringList margins { "Page.BottomMargin", "", "Page.TopMargin", "",
            "Page.LeftMargin", "Page.RightMargin", "Page.ColumnSpace" };
        // The line's number is multiplied by ten before it is set: 12.7 becomes 127.
        page.SetValue(static_cast<int>(margins.indexOf(path)), value.floating * 10.0);
    } else if (path == QLatin1String("Font.Size")) {
        // Size and height share one stored line, the height, so whichever comes last in the file
        // wins.
        keepPageLine(m_layout.Stored, QStringLiteral("Font.Height"),
            LayoutValue::fromInteger(heightForSize(def, value)));
    } else if (path == QLatin1String("DataSet")) {
        // Only remembered here; the final step decides whether the name resolves.
        m_dataSet = value.text;
    } else if (path == QLatin1String("Functions.Strings")) {
        // One expression per function name: extra expressions go, missing ones
        // are empty.
        keepPageLine(m_layout.Stored, path, value);
        // Looked up after the store above and copied before the next one, because either store can
        // move the lines this points to.
        const LayoutValue* data = lookup(m_layout.Stored, QStringLiteral("Functions.DATA"));
        QStringList expressions
            = stringsOf(data ? *data : *PageStartupValue(QStringLiteral("Functions.DATA")));
        expressions.resize(value.list.size());
        keepPageLine(m_layout.Stored, QStringLiteral("Functions.DATA"), stringList(expressions));
    } else if (path == QLatin1String("Functions.DATA")) {
        // The count comes from the names known so far, else from the start-up names. A file that
        // changes the number of names must therefore give them before a longer list of
        // expressions.
        const LayoutValue* names = lookup(m_layout.Stored, QStringLiteral("Functions.Strings"));
        const size_t count
            = (names ? *names : *PageStartupValue(QStringLiteral("Functions.Strings"))).list.size();
        // Too many expressions are refused, with the count as the index: three expressions for two
        // names report index 2. Too few are filled up with empty ones below.
        if (value.list.size() > count)
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(count));
        QStringList expressions = stringsOf(value);
        expressions.resize(static_cast<qsizetype>(count));
        keepPageLine(m_layout.Stored, path, stringList(expressions));
    } else if (def.stored) {
        keepPageLine(m_layout.Stored, path, value);
    }
}

// Compares without regard to case and returns -1 when nothing matches. An empty name matches
// nothing, so several unnamed elements can coexist. The exception index lets an element be checked
// against all the others but itself.
int LayoutApplier::findElement(const QString& name, int except) const
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < static_cast<int>(m_layout.Elements.size()); ++i) {
        if (i != except && m_layout.Elements[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void LayoutApplier::applyChild(const LayoutObject& child)
{
    // The element class is the only class a page accepts as a child.
    if (child.className.compare(kElementClass, Qt::CaseInsensitive) != 0)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(child.className));

    // An inherited object changes an existing element where it stands; its position is not used.
    if (child.header == LayoutObject::Header::Inherited) {
        const int index = findElement(child.name);
        if (index < 0)
            throw EReadError(QStringLiteral("Ancestor for '%1' not found").arg(child.name));
        // The first touch starts from the element's present ParentFont, so a file that says
        // nothing about fonts leaves that choice alone. A later object for the same element
        // carries on with the same state.
        if (!m_states[index])
            m_states[index] = ElementState { false, m_layout.Elements[index].ParentFont };
        for (const LayoutProperty& property : child.properties)
            applyElementProperty(m_layout.Elements[index], *m_states[index], index, property);
    } else {
        if (findElement(child.name) >= 0)
            throw EComponentError(
                QStringLiteral("A component named %1 already exists").arg(child.name));
        // The element is built aside and joins the layout only after its last property, so a
        // failing property leaves no half-read element behind.
        LayoutElement element;
        element.Name = child.name;
        ElementState state;
        // One past the last element, so the duplicate check in the setter leaves out none of those
        // already on the page.
        const int index = static_cast<int>(m_layout.Elements.size());
        for (const LayoutProperty& property : child.properties)
            applyElementProperty(element, state, index, property);
        placeElement(std::move(element), state, child.position);
    }
    // Objects nested in an element still belong to the page.
    for (const LayoutObject& nested : child.children)
        applyChild(nested);
}

// Appends the element and its state, then moves both to the same place. The two lists must stay in
// step, because the same index is used for both. Without a position the element stays last.
void LayoutApplier::placeElement(
    LayoutElement element, ElementState state, std::optional<qint64> position)
{
    m_layout.Elements.push_back(std::move(element));
    m_states.push_back(state);
    if (!position)
        return;
    // The selection frame holds position 0 of the page's children, so the
    // elements start at 1.
    const qint64 last = static_cast<qint64>(m_layout.Elements.size()) - 1;
    // With four elements after the append, position 2 gives index 1, position 0 gives index 0 and
    // position 9 gives index 3.
    const auto target = static_cast<size_t>(std::clamp<qint64>(*position - 1, 0, last));
    // Moves the last element to the target and shifts those from the target on up by one, keeping
    // their order.
    std::rotate(
        m_layout.Elements.begin() + target, m_layout.Elements.end() - 1, m_layout.Elements.end());
    std::rotate(m_states.begin() + target, m_states.end() - 1, m_states.end());
}

void LayoutApplier::applyElementProperty(
    LayoutElement& element, ElementState& state, int index, const LayoutProperty& property)
{
    try {
        const ResolvedPath resolved = resolvePath(CxLabelClass(), property.path);
        const LayoutValue value = ConvertPropertyValue(*resolved.def, property.value);
        setElementValue(element, state, index, resolved.path, *resolved.def, value);
    } catch (const Exception& e) {
        // Uses the name the element has at this moment, so errors after a Name line carry the new
        // name; an unnamed element is labelled with its class.
        throw EReadError(wrap(
            element.Name.isEmpty() ? kElementClass : element.Name, property.path, e.message()));
    }
}

void LayoutApplier::setElementValue(LayoutElement& element, ElementState& state, int index,
    const QString& path, const PropertyDef& def, const LayoutValue& value)
{
    if (def.type == PropertyType::Event)
        return;
    if (path == QLatin1String("Name")) {
        // The element's own index is left out of the search, so a name may change in letter case
        // alone.
        if (findElement(value.text, index) >= 0)
            throw EComponentError(
                QStringLiteral("A component named %1 already exists").arg(value.text));
        element.Name = value.text;
    } else if (path == QLatin1String("Tag")) {
        element.Tag = integerOf(def, value);
    } else if (path == QLatin1String("Left")) {
        element.Left = integerOf(def, value);
    } else if (path == QLatin1String("Top")) {
        element.Top = integerOf(def, value);
    } else if (path == QLatin1String("Caption")) {
        element.Caption = value.text;
    } else if (path == QLatin1String("ParentFont")) {
        // Only recorded, because font lines may still follow and they outweigh this one.
        state.parentFontLine = BooleanOf(value).value_or(true);
    } else if (path == QLatin1String("Style.Color")) {
        // Accepted, but an element read from a file shows the page's white
        // and has no background colour of its own.
    } else if (path.startsWith(QLatin1String("Style.Font."))) {
        // Set for any path under Style.Font, even when the value equals the font already there.
        state.fontLinesSeen = true;
        TFontData& font = element.Font;
        // The prefix is 11 characters long, so Style.Font.Size leaves Size.
        const QString name = path.mid(11);
        if (name == QLatin1String("Charset"))
            font.Charset = integerOf(def, value);
        else if (name == QLatin1String("Color"))
            font.Color = integerOf(def, value);
        else if (name == QLatin1String("Height"))
            font.Height = integerOf(def, value);
        else if (name == QLatin1String("Name"))
            font.Name = value.text;
        else if (name == QLatin1String("Pitch"))
            font.Pitch = EnumerationOf(def.names, value).value_or(0);
        else if (name == QLatin1String("Size"))
            font.Height = heightForSize(def, value);
        else if (name == QLatin1String("Style"))
            font.Style = static_cast<int>(SetOf(def.names, value).value_or(0));
    } else if (path.endsWith(QLatin1String(".Font.Size"))) {
        // The other fonts also keep a height, not a size: cutting four characters turns a path
        // ending in .Font.Size into one ending in .Font.Height.
        upsert(element.Extra, path.chopped(4) + QStringLiteral("Height"),
            LayoutValue::fromInteger(heightForSize(def, value)));
    } else if (def.stored) {
        upsert(element.Extra, path, value);
    }
}

// Runs once all objects are read, when names, page lines and font lines are final.
void LayoutApplier::complete()
{
    if (m_dataSet) {
        // The page table is the one component a layout can refer to.
        const bool resolves = m_dataSet->compare(kDataSetTarget, Qt::CaseInsensitive) == 0
            || m_dataSet->compare(QLatin1String("Data_ClientDataSet"), Qt::CaseInsensitive) == 0;
        // Either accepted spelling is stored as the full path; any other name is stored as nil.
        keepPageLine(m_layout.Stored, QStringLiteral("DataSet"),
            LayoutValue::fromIdentifier(resolves ? kDataSetTarget : QStringLiteral("nil")));
    }
    const TFontData pageFont = PageFont(m_layout.Stored);
    for (size_t i = 0; i < m_layout.Elements.size(); ++i) {
        // An element the file did not mention keeps its font, references and colour as they were.
        if (!m_states[i])
            continue;
        LayoutElement& element = m_layout.Elements[i];
        // References: an element can name another element of the page as its
        // focus control; nothing else a layout names exists here.
        for (const PropertyPath& p : FlattenProperties(CxLabelClass())) {
            if (p.def->type != PropertyType::Reference)
                continue;
            const LayoutValue* target = lookup(element.Extra, p.path);
            if (!target)
                continue;
            // Searched only now, so an element can refer to one that comes later in the file. A
            // match is stored with the target's own spelling; a line without a match is removed.
            const int named
                = p.path == QLatin1String("FocusControl") ? findElement(target->text) : -1;
            if (named >= 0)
                upsert(element.Extra, p.path,
                    LayoutValue::fromIdentifier(m_layout.Elements[named].Name));
            else
                remove(element.Extra, p.path);
        }
        // Font lines make the font the element's own; without them it shows
        // the page's font.
        const ElementState& state = *m_states[i];
        // A font line wins over ParentFont = True. With no font lines, ParentFont = False keeps
        // the element's present font.
        element.ParentFont = !state.fontLinesSeen && state.parentFontLine.value_or(true);
        // The page font is copied into the element, so a later change of the page's stored font
        // does not reach it by itself.
        if (element.ParentFont)
            element.Font = pageFont;
        element.StyleColorAssigned = false;
        element.StyleColor = clWhite;
    }
}
