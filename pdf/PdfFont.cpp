/*
 * Turns text into two-byte glyph codes and writes the face behind them as linked PDF objects.
 * Encode and Outline split text with forEachGlyph and record each glyph through use in m_drawn.
 * Write derives the subset, widths, character map and subset name from that record, so text
 * encoded after it would use glyphs the file does not describe. Glyph lookups and font tables are
 * cached per font, while finished streams are shared between documents through FontProgramCache.
 */
#include "pdf/PdfFont.h"

#include "pdf/FontProgramCache.h"
#include "pdf/PdfOutput.h"
#include "pdf/TrueTypeSubset.h"

#include <QtEndian>

namespace {
constexpr double kUnits = 1000.0; // PDF glyph space: thousandths of the size

QByteArray hex4(quint32 value)
{
    // Padded because the map's codes are two bytes wide: 0x41 gives 0041.
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

QByteArray hexUnits(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        out.append(hex4(c.unicode()));
    return out;
}
} // namespace

PdfFont::PdfFont(const QRawFont& face)
    : m_face(face)
{
    // At pixel size 1000 the advances, ascent and outlines Qt returns are already in PDF units and
    // need no scaling later.
    m_face.setPixelSize(kUnits);
    enum : quint16 { MacBold = 0x1, MacItalic = 0x2, Italic = 0x1, Oblique = 0x200 };
    const QByteArray& head = table("head");
    const QByteArray& os2 = table("OS/2");
    // Font tables are big-endian: macStyle is at byte 44 of head, the weight class at 4 and the
    // selection flags at 62 of OS/2. The size checks make a missing or short table count as
    // regular, with no style bits and weight 400.
    const quint16 macStyle = head.size() >= 46 ? qFromBigEndian<quint16>(head.constData() + 44) : 0;
    const quint16 weightClass
        = os2.size() >= 6 ? qFromBigEndian<quint16>(os2.constData() + 4) : 400;
    const quint16 selection = os2.size() >= 64 ? qFromBigEndian<quint16>(os2.constData() + 62) : 0;
    // Either source is enough: a weight of 600 or more counts as bold even when the macStyle bit
    // is clear.
    m_bold = (macStyle & MacBold) || weightClass >= 600;
    m_italic = (macStyle & MacItalic) || (selection & (Italic | Oblique));
}

bool PdfFont::Embeddable() const
{
    if (!m_face.isValid())
        return false;
    // A face with CFF outlines has no glyf table and is turned down here.
    for (const char* tag : { "head", "hhea", "maxp", "loca", "glyf" }) {
        if (table(tag).isEmpty())
            return false;
    }
    // A variable face draws its styles through variation tables the subset
    // leaves out; it would print in its default style.
    return table("fvar").isEmpty();
}

quint32 PdfFont::glyphFor(char16_t unit)
{
    // One slot for each UTF-16 unit, 256 KB in all, allocated at the first lookup. A character
    // without a glyph is stored as 0, which differs from Unknown, so the face is asked about it
    // only once.
    if (m_glyphOf.empty())
        m_glyphOf.assign(0x10000, Unknown);
    quint32& glyph = m_glyphOf[unit];
    if (glyph == Unknown) {
        const QChar c(unit);
        quint32 found = 0;
        int count = 1;
        if (!m_face.glyphIndexesForChars(&c, 1, &found, &count) || count != 1)
            found = 0;
        glyph = found;
    }
    return glyph;
}

quint32 PdfFont::glyphForPair(QStringView pair)
{
    quint32 found[2] = { 0, 0 };
    int count = 2;
    // Two units go in and count comes back as the number of glyphs; only 1 means the pair was
    // taken as one character.
    if (!m_face.glyphIndexesForChars(pair.data(), 2, found, &count) || count != 1)
        return 0;
    return found[0];
}

bool PdfFont::Covers(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A high surrogate takes the next unit with it; one at the very end has no partner and is
        // looked up alone.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()) {
            if (glyphForPair(text.mid(i, 2)) == 0)
                return false;
            ++i;
        } else if (glyphFor(unit) == 0) {
            return false;
        }
    }
    return true;
}

const QByteArray& PdfFont::table(const char tag[4]) const
{
    const QByteArray key(tag, 4);
    auto found = m_tables.find(key);
    // The map never moves its entries, so a returned reference stays valid while later calls add
    // tables; the constructor holds head while it fetches OS/2. An absent table is cached as
    // empty.
    if (found == m_tables.end())
        found = m_tables.emplace(key, m_face.fontTable(tag)).first;
    return found->second;
}

double PdfFont::use(quint32 glyph, QStringView characters)
{
    // The first characters seen with a glyph are the ones kept. If two characters share a glyph,
    // text copied from the PDF shows the earlier one for both.
    auto found = m_drawn.find(glyph);
    if (found == m_drawn.end()) {
        // Design metrics leave hinting out, so the advance holds at whatever size the text is set.
        const QList<QPointF> advances
            = m_face.advancesForGlyphIndexes(QList<quint32> { glyph }, QRawFont::UseDesignMetrics);
        found = m_drawn
                    .emplace(glyph,
                        Drawn { characters.toString(),
                            advances.isEmpty() ? 0.0 : advances.first().x() })
                    .first;
    }
    return found->second.advance;
}

// Encode and Outline both split text here, which keeps their glyphs the same. A character the face
// lacks is visited as glyph 0, not skipped; Covers tells beforehand whether that would happen.
template <typename Visit> void PdfFont::forEachGlyph(QStringView text, Visit&& visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()) {
            const QStringView characters = text.mid(i, 2);
            visit(glyphForPair(characters), characters);
            ++i;
        } else {
            visit(glyphFor(unit), text.mid(i, 1));
        }
    }
}

double PdfFont::Encode(QStringView text, QByteArray& out)
{
    double width = 0;
    forEachGlyph(text, [&](quint32 glyph, QStringView characters) {
        width += use(glyph, characters);
        // Inside a literal string only these bytes need escaping.
        for (const char byte : { char(glyph >> 8), char(glyph & 0xFF) }) {
            // The high byte goes first: glyph 0x0128 is 01 and 28, and since 28 is an opening
            // parenthesis it is written as 01 5C 28.
            switch (byte) {
            case '(':
            case ')':
            case '\\':
                out.append('\\').append(byte);
                break;
            // A raw carriage return in a literal string is read as a line feed, which would turn
            // glyph 0x000D into 0x000A.
            case '\r':
                out.append("\\r");
                break;
            case '\n':
                out.append("\\n");
                break;
            default:
                out.append(byte);
            }
        }
    });
    return width;
}

QPainterPath PdfFont::Outline(QStringView text, const QRawFont* shapes, double* advance)
{
    const QRawFont& face = shapes ? *shapes : m_face;
    QPainterPath path;
    double x = 0;
    forEachGlyph(text, [&](quint32 glyph, QStringView characters) {
        path.addPath(face.pathForGlyph(glyph).translated(x, 0));
        // The advance comes from m_face even when shapes supplies the outline, so the spacing
        // matches Encode. The call also records the glyph, so one that is only outlined still
        // enters the subset.
        x += use(glyph, characters);
    });
    if (advance)
        *advance = x;
    return path;
}

QByteArray PdfFont::baseName() const
{
    // A subset is named with six capitals before a plus, made here from the
    // glyphs it holds so that different subsets get different names.
    size_t seed = 0;
    // The map runs in ascending glyph order, so the order of drawing does not change the name.
    // Glyphs 36 and 37 give 36 × 31 + 37 = 1153, whose base-26 digits, lowest first, spell JSBAAA.
    for (const auto& entry : m_drawn)
        seed = seed * 31 + entry.first;
    QByteArray tag;
    for (int i = 0; i < 6; ++i) {
        tag.append(char('A' + seed % 26));
        seed /= 26;
    }
    QString style = m_face.styleName();
    return tag + '+' + PdfOutput::NameFrom(m_face.familyName())
        + (style.isEmpty() || style == QLatin1String("Regular") ? QByteArray()
                                                                : '-' + PdfOutput::NameFrom(style));
}

// Consecutive glyphs share one bracket: 36, 37 and 40 with advances 667, 722 and 500 give [36[667
// 722]40[500]]. Unknown in expected means that no run is open yet, so an empty record gives [].
QByteArray PdfFont::widths() const
{
    QByteArray out("[");
    quint32 expected = Unknown;
    for (const auto& [glyph, drawn] : m_drawn) {
        if (glyph != expected) {
            if (expected != Unknown)
                out.append(']');
            PdfOutput::AppendInt(out, glyph);
            out.append('[');
        } else {
            out.append(' ');
        }
        PdfOutput::AppendNumber(out, drawn.advance);
        expected = glyph + 1;
    }
    if (expected != Unknown)
        out.append(']');
    out.append(']');
    return out;
}

QByteArray PdfFont::toUnicodeMap() const
{
    QByteArray map("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                   "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    auto entry = m_drawn.begin();
    while (entry != m_drawn.end()) {
        QByteArray block;
        int count = 0;
        // A bfchar block may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
        // Each block is built before its heading, which has to state the count.
        for (; entry != m_drawn.end() && count < 100; ++entry, ++count)
            block.append(
                '<' + hex4(entry->first) + "><" + hexUnits(entry->second.characters) + ">\n");
        map.append(QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n");
    }
    map.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    return map;
}

bool PdfFont::Write(PdfOutput& output, int first)
{
    // The font, its descendant and the descriptor must all carry this same name.
    const QByteArray name = baseName();
    const QByteArray map = toUnicodeMap();
    // The font file is told by its header, whose checksum covers the whole
    // file, and its names; the streams by the glyphs and the map.
    QByteArray key = table("head") + '\0' + m_face.familyName().toUtf8() + '\0'
        + m_face.styleName().toUtf8() + '\0' + map;
    // Taken in ascending order, so documents that drew the same glyphs in another order can still
    // share a key.
    std::vector<quint32> glyphs;
    for (const auto& entry : m_drawn) {
        glyphs.push_back(entry.first);
        key.append(reinterpret_cast<const char*>(&entry.first), sizeof entry.first);
    }
    const std::optional<FontProgramCache::Program> program
        = FontProgramCache::Find(key, [&]() -> std::optional<FontProgramCache::Program> {
              // Runs only when the cache has no match, and within this call, so the captured
              // references are still alive.
              const QByteArray file = TrueTypeSubset::Make(
                  [this](const char tag[4]) { return table(tag); }, glyphs);
              if (file.isEmpty())
                  return std::nullopt;
              // qCompress puts the length before the zlib stream.
              return FontProgramCache::Program {
                  qCompress(file, 9).mid(4), file.size(), qCompress(map, 9).mid(4) };
          });
    // Nothing has been appended to output yet, so a false result leaves the document as it was.
    if (!program)
        return false;

    QByteArray& out = output.Buffer();
    // The objects are the font at first, then its descendant, the descriptor, the font file and
    // the character map. They refer to each other by number, so a reference may precede its
    // object.
    output.BeginObject(first);
    out.append("<</Type/Font/Subtype/Type0/BaseFont/" + name
        + "/Encoding/Identity-H/DescendantFonts[" + QByteArray::number(first + 1)
        + " 0 R]/ToUnicode " + QByteArray::number(first + 4) + " 0 R>>");
    output.EndObject();

    output.BeginObject(first + 1);
    // Both identity mappings make the two-byte code the glyph number itself, so the subset has to
    // keep the face's own numbering.
    out.append("<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name
        + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor "
        + QByteArray::number(first + 2) + " 0 R/CIDToGIDMap/Identity/W" + widths() + ">>");
    output.EndObject();

    // The box every glyph fits in, from the font header, in thousandths.
    const QByteArray& head = table("head");
    // Byte 18 holds the units per em: with 2048 of them, a box edge at 1024 becomes 500. The test
    // for zero guards the division.
    const double perUnit = head.size() >= 44 && qFromBigEndian<quint16>(head.constData() + 18) > 0
        ? kUnits / qFromBigEndian<quint16>(head.constData() + 18)
        : 1.0;
    // Read as signed, since the box usually reaches below the baseline and left of the origin.
    auto headValue = [&](int at) {
        return head.size() >= at + 2 ? qFromBigEndian<qint16>(head.constData() + at) * perUnit
                                     : 0.0;
    };
    // Flag 4 marks a symbolic font and 64 an italic one, hence 68 for both.
    QByteArray descriptor = "<</Type/FontDescriptor/FontName/" + name + "/Flags "
        + QByteArray::number(IsItalic() ? 68 : 4) + "/FontBBox[";
    for (int at : { 36, 38, 40, 42 }) {
        PdfOutput::AppendNumber(descriptor, headValue(at));
        descriptor.append(at == 42 ? "]" : " ");
    }
    descriptor.append(IsItalic() ? "/ItalicAngle -12/Ascent " : "/ItalicAngle 0/Ascent ");
    PdfOutput::AppendNumber(descriptor, m_face.ascent());
    descriptor.append("/Descent ");
    // Qt gives the descent as a positive distance, while PDF wants it negative below the baseline.
    PdfOutput::AppendNumber(descriptor, -m_face.descent());
    descriptor.append("/CapHeight ");
    PdfOutput::AppendNumber(descriptor, m_face.capHeight());
    descriptor.append("/StemV 80/FontFile2 " + QByteArray::number(first + 3) + " 0 R>>");
    output.BeginObject(first + 2);
    out.append(descriptor);
    output.EndObject();

    // Length1 is the size of the font file before compression; StreamObject adds the compressed
    // Length itself.
    output.StreamObject(first + 3,
        "/Filter/FlateDecode/Length1 " + QByteArray::number(program->FontFileSize),
        program->FontFile);
    output.StreamObject(first + 4, "/Filter/FlateDecode", program->UnicodeMap);
    return true;
}
