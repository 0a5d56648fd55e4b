/*
 * Translates colour and character set codes to identifiers and back by linear search in two
 * constant tables. Both directions read the same table, so a listed code turned into its name and
 * read back gives the same code. A failed search for a code gives nullopt, while a failed search
 * for a name gives an empty string, so callers test the two results differently.
 */
#include "layout_files/ValueNames.h"

#include <array>

namespace {

struct ColorName
{
    TColor value;
    const char* name;
};

// The unsigned OR keeps the top bit out of signed arithmetic before the cast to TColor: sys(5)
// starts as 0x80000005.
constexpr TColor sys(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<quint32>(index));
}

// The count must follow the list. Too many entries do not compile, but too few leave zeroed
// entries at the end whose null name the lookups would then use.
constexpr std::array<ColorName, 52> kColors = {{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {sys(0), "clScrollBar"},
    {sys(1), "clBackground"},
    {sys(2), "clActiveCaption"},
    {sys(3), "clInactiveCaption"},
    {sys(4), "clMenu"},
    {sys(5), "clWindow"},
    {sys(6), "clWindowFrame"},
    {sys(7), "clMenuText"},
    {sys(8), "clWindowText"},
    {sys(9), "clCaptionText"},
    {sys(10), "clActiveBorder"},
    {sys(11), "clInactiveBorder"},
    {sys(12), "clAppWorkSpace"},
    {sys(13), "clHighlight"},
    {sys(14), "clHighlightText"},
    {sys(15), "clBtnFace"},
    {sys(16), "clBtnShadow"},
    {sys(17), "clGrayText"},
    {sys(18), "clBtnText"},
    {sys(19), "clInactiveCaptionText"},
    {sys(20), "clBtnHighlight"},
    {sys(21), "cl3DDkShadow"},
    {sys(22), "cl3DLight"},
    {sys(23), "clInfoText"},
    {sys(24), "clInfoBk"},
    {sys(26), "clHotLight"},
    {sys(27), "clGradientActiveCaption"},
    {sys(28), "clGradientInactiveCaption"},
    {sys(29), "clMenuHighlight"},
    {sys(30), "clMenuBar"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
}};

struct CharsetName
{
    int value;
    const char* name;
};

// The codes have gaps, so an entry is found by its value and not by its position: 77 is the fourth
// entry.
constexpr std::array<CharsetName, 18> kCharsets = {{
    {0, "ANSI_CHARSET"},
    {1, "DEFAULT_CHARSET"},
    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},
    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
}};

} // namespace

std::optional<TColor> ColorFromIdent(const QString& name)
{
    for (const auto& entry : kColors) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

// Exact comparison, with no nearest match: 0x0000FF gives "clRed" but 0x0000FE gives an empty
// string, and the caller needs another spelling for it.
QString ColorToIdent(TColor color)
{
    for (const auto& entry : kColors) {
        if (entry.value == color)
            return QLatin1String(entry.name);
    }
    return {};
}

std::optional<int> CharsetFromIdent(const QString& name)
{
    for (const auto& entry : kCharsets) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

// Code 0 is a listed character set, so an unknown code shows as an empty name and not as a zero.
QString CharsetToIdent(int charset)
{
    for (const auto& entry : kCharsets) {
        if (entry.value == charset)
            return QLatin1String(entry.name);
    }
    return {};
}
