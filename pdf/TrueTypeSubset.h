#pragma once

#include <QByteArray>
#include <functional>
#include <vector>

// A TrueType font cut down to the glyphs a document draws. Glyph numbers stay
// as they are (the others are left empty), so text drawn with the full font's
// glyph numbers draws the same with the subset. Only what a renderer needs
// is kept: outlines, metrics and the hinting programs.
class TrueTypeSubset
{
public:
    // table(tag) answers a table of the full font, empty when it has none.
    using TableSource = std::function<QByteArray(const char tag[4])>;

    // The subset as a font file; empty when the font has no TrueType outlines
    // (glyf and loca) or its tables do not hold together.
    static QByteArray Make(const TableSource& table, std::vector<quint32> glyphs);
};
