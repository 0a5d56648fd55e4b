/*
 * Keeps the fixed start-up values of a page and answers three questions from them: what value a
 * path starts with, whether its line is written for every page, and which font the page shows. The
 * values sit in one static table, built on first use and looked up by exact path, case included.
 * PageFont puts the page's stored lines before that table and reads both through the types and
 * name lists of the QuickRepClass tree.
 */
#include "layout_files/PageStartupValues.h"

#include "layout_files/PropertyTable.h"
#include "layout_files/PropertyValues.h"

#include <QHash>

namespace {

LayoutValue ident(const char* name)
{
    return LayoutValue::fromIdentifier(QString::fromLatin1(name));
}

LayoutValue strings(std::initializer_list<const char*> items)
{
    std::vector<LayoutValue> list;
    for (const char* item : items)
        list.push_back(LayoutValue::fromString(QString::fromLatin1(item)));
    return LayoutValue::fromList(std::move(list));
}

const QHash<QString, LayoutValue>& startup()
{
    static const QHash<QString, LayoutValue> values {
        { "Left", LayoutValue::fromInteger(1) },
        { "Top", LayoutValue::fromInteger(1) },
        { "Frame.Color", ident("clBlack") },
        { "Frame.DrawTop", ident("False") },
        { "Frame.DrawBottom", ident("False") },
        { "Frame.DrawLeft", ident("False") },
        { "Frame.DrawRight", ident("False") },
        { "DataSet", ident("MainForm.Data_ClientDataSet") },
        { "Font.Charset", ident("DEFAULT_CHARSET") },
        { "Font.Color", ident("clWindowText") },
        { "Font.Height", LayoutValue::fromInteger(-13) },
        { "Font.Name", LayoutValue::fromString("Arial") },
        { "Font.Style", LayoutValue::fromSet({}) },
        { "Functions.Strings",
            strings({ "PAGENUMBER", "COLUMNNUMBER", "REPORTTITLE", "QRSTRINGSBAND1" }) },
        { "Functions.DATA", strings({ "0", "0", "''", "" }) },
        { "Options", LayoutValue::fromSet({}) },
        { "PrinterSettings.Copies", LayoutValue::fromInteger(1) },
        { "PrinterSettings.Duplex", ident("False") },
        { "PrinterSettings.FirstPage", LayoutValue::fromInteger(1) },
        { "PrinterSettings.LastPage", LayoutValue::fromInteger(1) },
        { "PrinterSettings.OutputBin", ident("Auto") },
        { "PrintIfEmpty", ident("True") },
        { "ShowProgress", ident("False") },
        { "SnapToGrid", ident("True") },
        { "Units", ident("MM") },
        { "Zoom", LayoutValue::fromInteger(100) },
    };
    return values;
}

// A stored line wins over the start-up value, and the first of several with the same path wins
// over the rest; null means neither has the path. The pointer leads into stored or into the static
// table, so it must not be kept longer than stored.
const LayoutValue* find(const std::vector<LayoutProperty>& stored, const QString& path)
{
    for (const LayoutProperty& p : stored) {
        if (p.path == path)
            return &p.value;
    }
    const auto it = startup().constFind(path);
    return it == startup().constEnd() ? nullptr : &*it;
}

} // namespace

std::optional<LayoutValue> PageStartupValue(const QString& path)
{
    const auto it = startup().constFind(path);
    if (it == startup().constEnd())
        return std::nullopt;
    return *it;
}

// True also for lines without a start-up value: "Page.Columns" gives true here but nullopt from
// PageStartupValue.
bool IsAlwaysWrittenPageLine(const QString& path)
{
    static const QStringList settings { "Width", "Height", "Page.Columns", "Page.Orientation",
        "Page.PaperSize", "Page.Values" };
    return startup().contains(path) || settings.contains(path);
}

TFontData PageFont(const std::vector<LayoutProperty>& stored)
{
    // Font and the children named below must stay in the property table, because the results of
    // child are dereferenced directly.
    const PropertyDef& font = *QuickRepClass().child("Font");
    TFontData result;
    if (const LayoutValue* v = find(stored, "Font.Charset"))
        result.Charset = IntegerOf(*font.child("Charset"), *v).value_or(result.Charset);
    if (const LayoutValue* v = find(stored, "Font.Color"))
        result.Color = IntegerOf(*font.child("Color"), *v).value_or(result.Color);
    // A missing line gives the start-up height, -13; a stored line of the wrong kind, such as a
    // string, leaves the height TFontData begins with.
    if (const LayoutValue* v = find(stored, "Font.Height"))
        result.Height = IntegerOf(*font.child("Height"), *v).value_or(result.Height);
    if (const LayoutValue* v = find(stored, "Font.Name"))
        result.Name = StringOf(*v).value_or(result.Name);
    // Pitch has no start-up value, so without a stored line TFontData's own stays.
    if (const LayoutValue* v = find(stored, "Font.Pitch"))
        result.Pitch = EnumerationOf(font.child("Pitch")->names, *v).value_or(result.Pitch);
    // Bits follow the name list: fsBold and fsUnderline give 1 + 4 = 5. Anything but a set gives
    // 0.
    if (const LayoutValue* v = find(stored, "Font.Style"))
        result.Style = static_cast<int>(SetOf(font.child("Style")->names, *v).value_or(0));
    return result;
}
