/*
 * Looks up colour and character set codes in constant tables, in either direction, and reduces
 * text to what one 8-bit code page can hold. The four lookups pass their table to nameOf or
 * valueOf, which scan it from the start and report a miss as nullopt. The text filter tests each
 * UTF-16 unit against a separate table of code points. Nothing is kept between calls, so they may
 * come in any order.
 */
#include "layout_files/TextNames.h"

namespace {

struct NamedValue
{
    const char* name;
    qint32 value;
};

// Sets the top bit on a system colour index. The OR is done unsigned, and the cast makes the
// result negative: sys(15) is 0x8000000F, or -2147483633.
constexpr qint32 sys(int index)
{
    return static_cast<qint32>(0x80000000u | static_cast<quint32>(index));
}

// Plain colours hold blue in the high byte and red in the low one, so clRed is 0x0000FF. Index 25
// has no entry, so sys(25) finds no name.
const NamedValue kColors[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", sys(0)}, {"clBackground", sys(1)}, {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)}, {"clMenu", sys(4)}, {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)}, {"clMenuText", sys(7)}, {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)}, {"clActiveBorder", sys(10)}, {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)}, {"clHighlight", sys(13)}, {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)}, {"clBtnShadow", sys(16)}, {"clGrayText", sys(17)},
    {"clBtnText", sys(18)}, {"clInactiveCaptionText", sys(19)}, {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)}, {"cl3DLight", sys(22)}, {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
    {"clHotLight", sys(26)}, {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)}, {"clMenuHighlight", sys(29)}, {"clMenuBar", sys(30)},
    {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
};

const NamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// N is deduced from the array itself, so a table can grow without a count to update. A value
// listed twice would give the earlier name.
template <size_t N>
std::optional<QString> nameOf(const NamedValue (&table)[N], qint32 value)
{
    for (const NamedValue& entry : table) {
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    }
    return std::nullopt;
}

// The whole name must match apart from letter case: "CLRED" gives 0x0000FF, while "clRed " with a
// trailing space gives nullopt.
template <size_t N>
std::optional<qint32> valueOf(const NamedValue (&table)[N], const QString& name)
{
    for (const NamedValue& entry : table) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

// Code points of bytes 0x80..0xFF; 0 marks the one byte the code page leaves
// undefined.
const char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Units below 0x80 are accepted without a lookup, control characters included. Others cost a scan
// of up to 128 entries.
bool inCodePage(char16_t unit)
{
    if (unit < 0x80)
        return true;
    for (char16_t mapped : kUpperHalf) {
        if (mapped != 0 && mapped == unit)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> ColorName(TColor color)
{
    return nameOf(kColors, color);
}

std::optional<TColor> ColorFromName(const QString& name)
{
    return valueOf(kColors, name);
}

std::optional<QString> CharsetName(int charset)
{
    return nameOf(kCharsets, charset);
}

std::optional<int> CharsetFromName(const QString& name)
{
    return valueOf(kCharsets, name);
}

QString ThroughWindows1251(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (!inCodePage(c.unicode()))
            c = QLatin1Char('?');
    }
    return result;
}
