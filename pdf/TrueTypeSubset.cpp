/*
 * Cuts a TrueType font down to the glyphs asked for while keeping their numbers, so text encoded
 * by glyph number still fits. Make fetches the tables through the caller's source, marks the
 * glyphs and the parts they are composed of, rebuilds glyf and loca, and assembles a new file with
 * its directory and checksums. It returns an empty array when a table it needs is absent, too
 * short or inconsistent. The helpers work on big-endian numbers and check no bounds, so sizes have
 * to be tested before they are called.
 */
#include "pdf/TrueTypeSubset.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace {

quint16 u16(const QByteArray& data, qsizetype at)
{
    return static_cast<quint16>(
        (static_cast<quint8>(data[at]) << 8) | static_cast<quint8>(data[at + 1]));
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return (quint32(u16(data, at)) << 16) | u16(data, at + 2);
}

void put16(QByteArray& data, qsizetype at, quint16 value)
{
    data[at] = static_cast<char>(value >> 8);
    data[at + 1] = static_cast<char>(value & 0xFF);
}

void put32(QByteArray& data, qsizetype at, quint32 value)
{
    put16(data, at, static_cast<quint16>(value >> 16));
    put16(data, at + 2, static_cast<quint16>(value & 0xFFFF));
}

void append32(QByteArray& data, quint32 value)
{
    const char bytes[4] = { char(value >> 24), char(value >> 16), char(value >> 8), char(value) };
    data.append(bytes, 4);
}

// Adds up big-endian 32-bit words, wrapping on overflow. A tail is filled with zeros: 5 bytes
// count as one whole word and one made of the last byte and three zeros.
quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    const qsizetype whole = data.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += u32(data, i);
    if (whole < data.size()) {
        QByteArray tail = data.mid(whole);
        tail.append(QByteArray(4 - tail.size(), '\0'));
        sum += u32(tail, 0);
    }
    return sum;
}

struct GlyphTable
{
    QByteArray glyf;
    // Glyph g runs from offsets[g] to offsets[g + 1]; equal values mean a glyph without an
    // outline.
    std::vector<quint32> offsets; // numGlyphs + 1

    bool Valid(quint32 glyph) const { return glyph + 1 < offsets.size(); }
    QByteArray Glyph(quint32 glyph) const
    {
        return glyf.mid(offsets[glyph], offsets[glyph + 1] - offsets[glyph]);
    }
};

// A composite glyph draws other glyphs: those must be kept too, and theirs.
void addComponents(const GlyphTable& table, quint32 glyph, std::vector<bool>& keep)
{
    enum : quint16 { Words = 0x1, Scale = 0x8, More = 0x20, XYScale = 0x40, TwoByTwo = 0x80 };
    // A work list instead of recursion, so deep nesting costs no stack.
    std::vector<quint32> pending { glyph };
    while (!pending.empty()) {
        const QByteArray data = table.Glyph(pending.back());
        pending.pop_back();
        // A glyph header has 10 bytes and starts with the contour count, which is negative for a
        // composite.
        if (data.size() < 10 || static_cast<qint16>(u16(data, 0)) >= 0)
            continue;
        quint16 flags = More;
        // Each record has flags, a glyph number, two offsets of one or two bytes each and perhaps
        // a scale. With Words and Scale set it takes 4 + 4 + 2 = 10 bytes. Starting with More set
        // lets the first record be read.
        for (qsizetype at = 10; (flags & More) && at + 4 <= data.size();) {
            flags = u16(data, at);
            const quint16 component = u16(data, at + 2);
            at += 4 + ((flags & Words) ? 4 : 2);
            if (flags & Scale)
                at += 2;
            else if (flags & XYScale)
                at += 4;
            else if (flags & TwoByTwo)
                at += 8;
            // Following only glyphs not yet kept ends the walk even when composites refer to each
            // other in a circle.
            if (table.Valid(component) && !keep[component]) {
                keep[component] = true;
                pending.push_back(component);
            }
        }
    }
}

} // namespace

QByteArray TrueTypeSubset::Make(const TableSource& table, std::vector<quint32> glyphs)
{
    QByteArray head = table("head");
    const QByteArray maxp = table("maxp");
    const QByteArray hhea = table("hhea");
    const QByteArray loca = table("loca");
    GlyphTable outlines { table("glyf"), {} };
    QByteArray hmtx = table("hmtx");
    // These sizes cover the fixed fields read and changed below, such as head at 50 and hhea at
    // 34.
    if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || loca.isEmpty()
        || outlines.glyf.isEmpty())
        return {};

    const quint16 glyphCount = u16(maxp, 4);
    const bool longOffsets = u16(head, 50) != 0;
    if (loca.size() < (glyphCount + 1) * (longOffsets ? 4 : 2))
        return {};
    outlines.offsets.resize(glyphCount + 1u);
    // The short format stores half the offset, so 150 stands for byte 300.
    for (quint32 g = 0; g <= glyphCount; ++g)
        outlines.offsets[g] = longOffsets ? u32(loca, g * 4) : 2u * u16(loca, g * 2);
    // Rising offsets within glyf keep the unsigned length in Glyph from wrapping.
    for (quint32 g = 0; g < glyphCount; ++g) {
        if (outlines.offsets[g] > outlines.offsets[g + 1]
            || outlines.offsets[g + 1] > static_cast<quint32>(outlines.glyf.size()))
            return {};
    }

    std::vector<bool> keep(glyphCount, false);
    keep[0] = true; // .notdef stays, as readers expect
    for (quint32 g : glyphs) {
        if (g < glyphCount && !keep[g]) {
            keep[g] = true;
            addComponents(outlines, g, keep);
        }
    }

    QByteArray glyf;
    QByteArray newLoca;
    newLoca.reserve((glyphCount + 1) * 4);
    // A dropped glyph gets the same offset as its successor and so becomes empty. Kept ones are
    // padded: after a first glyph of 10 bytes the next starts at 12.
    for (quint32 g = 0; g < glyphCount; ++g) {
        append32(newLoca, static_cast<quint32>(glyf.size()));
        if (keep[g]) {
            glyf.append(outlines.Glyph(g));
            while (glyf.size() % 4)
                glyf.append('\0');
        }
    }
    append32(newLoca, static_cast<quint32>(glyf.size()));
    put16(head, 50, 1); // long offsets
    put32(head, 8, 0); // checkSumAdjustment, set below

    // Metrics of dropped glyphs are zeroed so they compress away. The last
    // full entry also serves every glyph after it, so it stays.
    const quint16 fullMetrics = u16(hhea, 34);
    // Full entries have 4 bytes, an advance and a bearing; later glyphs have a 2-byte bearing
    // only. With 3 full entries, entry 2 is kept because glyphs from 3 on use its advance.
    if (fullMetrics > 0 && hmtx.size() >= fullMetrics * 4) {
        for (quint32 g = 0; g + 1 < fullMetrics && g < glyphCount; ++g) {
            if (!keep[g])
                put32(hmtx, g * 4, 0);
        }
        for (quint32 g = fullMetrics; g < glyphCount; ++g) {
            const qsizetype at = fullMetrics * 4 + (g - fullMetrics) * 2;
            if (!keep[g] && at + 2 <= hmtx.size())
                put16(hmtx, at, 0);
        }
    }

    // The map sorts by tag, the order the table directory must have.
    std::map<std::string, QByteArray> tables { { "glyf", glyf }, { "head", head }, { "hhea", hhea },
        { "hmtx", hmtx }, { "loca", newLoca }, { "maxp", maxp } };
    for (const char* tag : { "cvt ", "fpgm", "prep" }) {
        QByteArray data = table(tag);
        if (!data.isEmpty())
            tables.emplace(tag, std::move(data));
    }

    // The header wants the largest power of two within the count, times 16, its logarithm and the
    // rest. Nine tables give 128, 3 and 144 - 128 = 16.
    const auto count = static_cast<quint16>(tables.size());
    quint16 power = 1;
    quint16 log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray font;
    append32(font, 0x00010000);
    font.append(char(count >> 8)).append(char(count & 0xFF));
    font.append(char((power * 16) >> 8)).append(char((power * 16) & 0xFF));
    font.append(char(log >> 8)).append(char(log & 0xFF));
    const quint16 rangeShift = static_cast<quint16>(count * 16 - power * 16);
    font.append(char(rangeShift >> 8)).append(char(rangeShift & 0xFF));
    // The data starts after 12 header bytes and 16 for each table, at 156 for nine tables.
    quint32 offset = 12 + 16u * count;
    qsizetype headAt = -1;
    for (const auto& [tag, data] : tables) {
        font.append(tag.data(), 4);
        append32(font, checksum(data));
        append32(font, offset);
        append32(font, static_cast<quint32>(data.size()));
        if (tag == "head")
            headAt = offset;
        // Rounds up to four, 10 to 12, and must agree with the padding written in the next loop.
        offset += (static_cast<quint32>(data.size()) + 3) & ~3u;
    }
    for (const auto& [tag, data] : tables) {
        font.append(data);
        while (font.size() % 4)
            font.append('\0');
    }
    // The adjustment is taken over the finished file while its own field is still 0, so this has
    // to be the last change.
    put32(font, headAt + 8, 0xB1B0AFBAu - checksum(font));
    return font;
}
