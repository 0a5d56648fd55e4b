/*
 * Builds two trees of property descriptions, one for the page class and one for the label class,
 * and offers lookup by name and a flat list of dotted paths. Small builder functions make one node
 * each, and the order in which nodes are added is the order FlattenProperties returns. Defaults
 * are made with the same functions that ConvertPropertyValue uses for its results, so a default
 * and a converted value have the same form and can be compared. Each tree is built once, on the
 * first call of its accessor, and is constant from then on.
 */
#include "layout_files/PropertyTable.h"

#include "model/TQRPage.h"
#include "layout_files/PropertyValues.h"

namespace {

using T = PropertyType;

// Base of the other builders. Leaving def out is not the same as a default of zero: without a
// default the property counts as always written.
PropertyDef prop(const char* name, PropertyType type, std::optional<LayoutValue> def = std::nullopt)
{
    PropertyDef p;
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.defaultValue = std::move(def);
    return p;
}

// integer("Tag", 0) need not be written while it is 0, whereas integer("Left") has no default and
// is written even at 0.
PropertyDef integer(const char* name, std::optional<int> def = std::nullopt)
{
    return prop(
        name, T::Integer, def ? std::optional(LayoutValue::fromInteger(*def)) : std::nullopt);
}

// The default goes through ColorValue, so it is held by name where the colour has one and as a
// number otherwise, just as a converted colour is.
PropertyDef color(const char* name, std::optional<TColor> def = std::nullopt)
{
    return prop(name, T::Color, def ? std::optional(ColorValue(*def)) : std::nullopt);
}

// Unlike its neighbours it requires a default: 0 is held as crDefault, -12 as crDrag.
PropertyDef cursor(const char* name, int def)
{
    return prop(name, T::Cursor, CursorValue(def));
}

PropertyDef boolean(const char* name, std::optional<bool> def)
{
    return prop(name, T::Boolean, def ? std::optional(BooleanValue(*def)) : std::nullopt);
}

// def is an index into names, counted from 0, so inserting a name before it changes which name is
// the default.
PropertyDef enumeration(const char* name, QStringList names, std::optional<int> def)
{
    PropertyDef p = prop(name, T::Enumeration);
    // The default must be looked up before names is moved into the node, which leaves the list
    // unspecified.
    if (def)
        p.defaultValue = EnumerationValue(names, *def);
    p.names = std::move(names);
    return p;
}

// def is a bit mask in which bit i stands for names[i]. A default of 0 is the empty set; nullopt
// is no default at all.
PropertyDef set(const char* name, QStringList names, std::optional<quint32> def)
{
    PropertyDef p = prop(name, T::Set);
    // As in enumeration, names is still needed here and may be moved only afterwards.
    if (def)
        p.defaultValue = SetValue(names, *def);
    p.names = std::move(names);
    return p;
}

// Takes a finished node and returns it changed, so it can wrap any other builder. The property
// stays in the tree and can still be found by name.
PropertyDef notStored(PropertyDef p)
{
    p.stored = false;
    return p;
}

// The node holds no value itself; only its children do. Their order here is kept in the flat list.
PropertyDef object(const char* name, std::vector<PropertyDef> children)
{
    PropertyDef p = prop(name, T::Object);
    p.children = std::move(children);
    return p;
}

// Events are in the tree so that their names are found, but they are not stored, and
// ConvertPropertyValue accepts nothing but nil for them.
PropertyDef event(const char* name)
{
    return notStored(prop(name, T::Event));
}

const QStringList kFontStyles { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" };

// A font's properties; Size is derived from Height and never stored.
std::vector<PropertyDef> fontProperties()
{
    return {
        prop("Charset", T::Charset),
        color("Color"),
        integer("Height"),
        prop("Name", T::String),
        enumeration("Pitch", { "fpDefault", "fpVariable", "fpFixed" }, 0),
        notStored(integer("Size")),
        set("Style", kFontStyles, std::nullopt),
    };
}

// The common part of the control properties of both classes.
std::vector<PropertyDef> controlProperties()
{
    // Name must stay first, since the line after the list marks the front entry as not stored.
    // Left, Top, Width and Height have no default and so are always written.
    std::vector<PropertyDef> list {
        prop("Name", T::String),
        integer("Tag", 0),
        integer("Left"),
        integer("Top"),
        integer("Width"),
        integer("Height"),
        cursor("Cursor", 0),
        prop("Hint", T::String),
        enumeration("HelpType", { "htKeyword", "htContext" }, 1),
        prop("HelpKeyword", T::String),
        integer("HelpContext", 0),
    };
    list.front().stored = false; // the name is the header's
    return list;
}

// Many entries here have no default, so their lines are written whatever they hold. Giving one a
// default would drop its line from pages that have just that value.
PropertyDef makeQuickRep()
{
    std::vector<PropertyDef> c = controlProperties();
    c.push_back(object("Frame",
        {
            color("Color"),
            boolean("DrawTop", std::nullopt),
            boolean("DrawBottom", std::nullopt),
            boolean("DrawLeft", std::nullopt),
            boolean("DrawRight", std::nullopt),
            enumeration("Style",
                { "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                    "psInsideFrame" },
                0),
            integer("Width", 1),
        }));
    c.push_back(event("AfterPrint"));
    c.push_back(event("AfterPreview"));
    // With false as the default, only the bands that a page has need a line.
    c.push_back(object("Bands",
        {
            boolean("HasTitle", false),
            boolean("HasPageHeader", false),
            boolean("HasColumnHeader", false),
            boolean("HasDetail", false),
            boolean("HasPageFooter", false),
            boolean("HasSummary", false),
        }));
    c.push_back(event("BeforePrint"));
    c.push_back(prop("DataSet", T::Reference));
    c.push_back(object("Description", { prop("Strings", T::StringList) }));
    c.push_back(object("Font", fontProperties()));
    c.push_back(
        object("Functions", { prop("Strings", T::StringList), prop("DATA", T::StringList) }));
    c.push_back(event("OnEndPage"));
    c.push_back(event("OnNeedData"));
    c.push_back(event("OnPreview"));
    c.push_back(event("OnStartPage"));
    c.push_back(
        set("Options", { "FirstPageHeader", "LastPageFooter", "Compression" }, std::nullopt));
    // The names are gathered in the order of the TQRPaperSize values, so an index in this
    // enumeration is the enum's value and can be cast either way.
    QStringList paperSizes;
    for (int i = 0; i < TQRPaperSizeCount; ++i)
        paperSizes << PaperSizeName(static_cast<TQRPaperSize>(i));
    // The seven dimensions are streamed together as Values; the single ones
    // are never stored.
    c.push_back(object("Page",
        {
            notStored(prop("BottomMargin", T::Float)),
            notStored(prop("ColumnSpace", T::Float)),
            integer("Columns"),
            notStored(prop("LeftMargin", T::Float)),
            notStored(prop("Length", T::Float)),
            enumeration("Orientation", { "poPortrait", "poLandscape" }, std::nullopt),
            enumeration("PaperSize", paperSizes, std::nullopt),
            notStored(prop("RightMargin", T::Float)),
            boolean("Ruler", true),
            notStored(prop("TopMargin", T::Float)),
            notStored(prop("Width", T::Float)),
            prop("Values", T::FloatList),
        }));
    // None of these has a default. OutputBin's order fixes its indexes: First is 0 and Auto is 7.
    c.push_back(object("PrinterSettings",
        {
            integer("Copies"),
            boolean("Duplex", std::nullopt),
            integer("FirstPage"),
            integer("LastPage"),
            enumeration("OutputBin",
                { "First", "Upper", "Lower", "Middle", "Manual", "Envelope", "EnvManual", "Auto",
                    "Tractor", "SmallFormat", "LargeFormat", "LargeCapacity", "Cassette",
                    "FormSource", "Last" },
                std::nullopt),
        }));
    c.push_back(boolean("PrintIfEmpty", std::nullopt));
    c.push_back(prop("ReportTitle", T::String));
    c.push_back(boolean("ShowProgress", std::nullopt));
    c.push_back(boolean("SnapToGrid", std::nullopt));
    c.push_back(
        enumeration("Units", { "MM", "Inches", "Pixels", "Characters", "Native" }, std::nullopt));
    c.push_back(integer("Zoom"));
    c.push_back(boolean("IsControl", false));
    c.push_back(prop("DesignSize", T::IntegerList));
    return object("TQuickRep", std::move(c));
}

// The label has four of these style objects, alike but for their names, so a change here reaches
// all four. Defaults are positions in the lists beside them: BorderStyle 4 is ebs3D, Kind 1 is
// lfStandard, and Edges 0xF sets bits 0 to 3, which is all four edges.
PropertyDef editStyle(const char* name)
{
    return object(name,
        {
            set("AssignedValues",
                { "svBorderColor", "svBorderStyle", "svColor", "svEdges", "svFont", "svHotTrack",
                    "svShadow", "svTextColor", "svTextStyle", "svButtonStyle",
                    "svButtonTransparency", "svPopupBorderStyle" },
                0),
            color("BorderColor", clDefault),
            enumeration("BorderStyle",
                { "ebsNone", "ebsSingle", "ebsThick", "ebsFlat", "ebs3D", "ebsUltraFlat",
                    "ebsOffice11" },
                4),
            color("Color", clDefault),
            set("Edges", { "bLeft", "bTop", "bRight", "bBottom" }, 0xF),
            object("Font", fontProperties()),
            boolean("HotTrack", true),
            object("LookAndFeel",
                {
                    set("AssignedValues", { "lfvKind", "lfvNativeStyle", "lfvSkinName" }, 0),
                    enumeration("Kind", { "lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11" }, 1),
                    boolean("NativeStyle", false),
                }),
            boolean("Shadow", false),
            prop("StyleController", T::Reference),
            color("TextColor", clDefault),
            set("TextStyle", kFontStyles, 0),
            boolean("TransparentBorder", true),
            enumeration("ButtonStyle",
                { "btsDefault", "bts3D", "btsFlat", "btsHotFlat", "btsUltraFlat", "btsSimple",
                    "btsOffice11" },
                0),
            enumeration("ButtonTransparency",
                { "ebtNone", "ebtInactive", "ebtAlways", "ebtHideInactive", "ebtHideUnselected" },
                0),
            enumeration(
                "PopupBorderStyle", { "epbsDefault", "epbsSingle", "epbsFrame3D", "epbsFlat" }, 0),
        });
}

// Begins with the same control properties as the page, then adds the label's own. Most of these
// have a default, so a label needs lines mainly for what was changed.
PropertyDef makeCxLabel()
{
    std::vector<PropertyDef> c = controlProperties();
    c.push_back(boolean("TabStop", false));
    // An object without children: child finds it by name, but FlattenProperties gives no path for
    // it.
    c.push_back(object("PropertiesEvents", {}));
    c.push_back(prop("RepositoryItem", T::Reference));
    c.push_back(event("OnFocusChanged"));
    c.push_back(enumeration("Align",
        { "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom" }, 0));
    // 0x3 is bits 0 and 1, that is akLeft and akTop.
    c.push_back(set("Anchors", { "akLeft", "akTop", "akRight", "akBottom" }, 0x3));
    c.push_back(boolean("AutoSize", true));
    c.push_back(prop("Caption", T::String));
    c.push_back(object("Constraints",
        {
            integer("MaxHeight", 0),
            integer("MaxWidth", 0),
            integer("MinHeight", 0),
            integer("MinWidth", 0),
        }));
    c.push_back(cursor("DragCursor", -12));
    c.push_back(enumeration("DragKind", { "dkDrag", "dkDock" }, 0));
    c.push_back(enumeration("DragMode", { "dmManual", "dmAutomatic" }, 0));
    c.push_back(boolean("Enabled", true));
    c.push_back(prop("FocusControl", T::Reference));
    c.push_back(boolean("ParentColor", false));
    c.push_back(boolean("ParentFont", true));
    c.push_back(boolean("ParentShowHint", true));
    c.push_back(prop("PopupMenu", T::Reference));
    // Objects nest here, which gives paths of three parts such as "Properties.Alignment.Horz".
    // Transparent occurs both in this object and in the label itself; the full paths
    // "Properties.Transparent" and "Transparent" keep them apart.
    c.push_back(object("Properties",
        {
            object("Alignment",
                {
                    enumeration("Horz", { "taLeftJustify", "taRightJustify", "taCenter" }, 0),
                    enumeration("Vert", { "taTopJustify", "taBottomJustify", "taVCenter" }, 0),
                }),
            integer("Angle", 0),
            integer("Depth", 0),
            object("Glyph", { prop("Data", T::Binary) }),
            enumeration("LabelEffect", { "cxleNormal", "cxleFun", "cxleExtrude", "cxleCool" }, 0),
            enumeration(
                "LabelStyle", { "cxlsNormal", "cxlsRaised", "cxlsLowered", "cxlsOutLine" }, 0),
            enumeration("Orientation",
                { "cxoLeft", "cxoRight", "cxoTop", "cxoBottom", "cxoLeftTop", "cxoLeftBottom",
                    "cxoRightTop", "cxoRightBottom" },
                0),
            integer("PenWidth", 1),
            color("ShadowedColor", clSystemColor | 17),
            boolean("ShowAccelChar", true),
            boolean("ShowEndEllipsis", false),
            boolean("Transparent", false),
            boolean("WordWrap", false),
        }));
    c.push_back(boolean("ShowHint", false));
    c.push_back(editStyle("Style"));
    c.push_back(editStyle("StyleDisabled"));
    c.push_back(editStyle("StyleFocused"));
    c.push_back(editStyle("StyleHot"));
    c.push_back(integer("TabOrder", -1));
    c.push_back(boolean("Transparent", false));
    c.push_back(boolean("Visible", true));
    for (const char* name : { "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
             "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
             "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp",
             "OnStartDock", "OnStartDrag" })
        c.push_back(event(name));
    // These two come after the events because the position in this list is the writing order.
    c.push_back(boolean("IsControl", false));
    c.push_back(prop("DesignSize", T::IntegerList));
    return object("TcxLabel", std::move(c));
}

// Walks depth first and adds only leaves, so an object shows up just as a prefix: Kind inside
// LookAndFeel inside Style becomes "Style.LookAndFeel.Kind". Properties that are not stored are
// listed too; a caller that writes must check the flag.
void flatten(const PropertyDef& def, const QString& prefix, std::vector<PropertyPath>& out)
{
    for (const PropertyDef& child : def.children) {
        const QString path = prefix.isEmpty() ? child.name : prefix + QLatin1Char('.') + child.name;
        if (child.type == PropertyType::Object)
            flatten(child, path, out);
        else
            out.push_back({ path, &child });
    }
}

} // namespace

// Searches direct children only, so a dotted path has to be followed one name at a time. Null
// means there is no such child.
const PropertyDef* PropertyDef::child(const QString& childName) const
{
    for (const PropertyDef& c : children) {
        if (c.name.compare(childName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// The static is initialised once even when several threads call first, and being constant it keeps
// pointers to its nodes valid while the program runs.
const PropertyDef& QuickRepClass()
{
    static const PropertyDef root = makeQuickRep();
    return root;
}

const PropertyDef& CxLabelClass()
{
    static const PropertyDef root = makeCxLabel();
    return root;
}

// The root's own name is not part of the paths. The entries point into root's tree, so root must
// outlive the result; a temporary will not do.
std::vector<PropertyPath> FlattenProperties(const PropertyDef& root)
{
    std::vector<PropertyPath> out;
    flatten(root, QString(), out);
    return out;
}
