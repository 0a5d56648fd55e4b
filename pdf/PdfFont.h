#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <map>
#include <vector>

class PdfOutput;

// One face embedded in a PDF: text is drawn by glyph number (two bytes per
// glyph), the face goes in once as a subset of the glyphs drawn, and a map
// back to the characters keeps the text searchable and copyable.
class PdfFont
{
public:
    // Metrics come in thousandths of the font size, the unit PDF uses.
    explicit PdfFont(const QRawFont& face);

    // Whether the face has TrueType outlines this writer can embed.
    bool Embeddable() const;
    // Whether every character of text has a glyph in the face.
    bool Covers(QStringView text);

    // Appends the glyphs of text as the inside of a literal string and
    // answers their advance in thousandths of the font size.
    double Encode(QStringView text, QByteArray& out);
    // The outlines of the same glyphs Encode writes, advanced as the PDF
    // advances them: thousandths of the font size, baseline at y 0, y down.
    // shapes (null: this face) must be the same font file at size 1000.
    QPainterPath Outline(QStringView text, const QRawFont* shapes, double* advance);
    const QRawFont& Face() const { return m_face; }

    double Ascent() const { return m_face.ascent(); }
    double Descent() const { return m_face.descent(); }
    double UnderlinePosition() const { return m_face.underlinePosition(); }
    double LineThickness() const { return m_face.lineThickness(); }
    // What the face itself is, from its tables: a request for bold or italic
    // may have been answered by a regular face.
    bool IsBold() const { return m_bold; }
    bool IsItalic() const { return m_italic; }

    static constexpr int ObjectCount = 5;
    // Writes the objects first..first + ObjectCount - 1; first is the font
    // the page resources name. Call after all text has been encoded. False
    // when the face's tables do not make a font file.
    bool Write(PdfOutput& output, int first);

private:
    static constexpr quint32 Unknown = 0xFFFFFFFFu;
    quint32 glyphFor(char16_t unit);
    quint32 glyphForPair(QStringView pair);
    // Calls visit(glyph, characters) for each glyph text is drawn with.
    template <typename Visit> void forEachGlyph(QStringView text, Visit&& visit);
    // The glyph's advance, recording it as drawn for the subset and the map
    // back to characters.
    double use(quint32 glyph, QStringView characters);
    // A table of the face, read from it once.
    const QByteArray& table(const char tag[4]) const;
    QByteArray toUnicodeMap() const;
    QByteArray widths() const;
    QByteArray baseName() const;

    QRawFont m_face;
    std::vector<quint32> m_glyphOf; // by UTF-16 unit, filled as met
    struct Drawn
    {
        QString characters; // what the glyph shows
        double advance = 0;
    };
    std::map<quint32, Drawn> m_drawn; // by glyph
    mutable std::map<QByteArray, QByteArray> m_tables;
    bool m_bold = false;
    bool m_italic = false;
};
