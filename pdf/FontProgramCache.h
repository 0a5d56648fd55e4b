#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

// The compressed streams of an embedded face, kept for the next document
// drawn with the same glyphs of the same font file: every job of a run draws
// the same digits, and cutting and compressing the face again costs more
// than drawing the sheets. A handful of recent faces is kept, for any thread.
class FontProgramCache
{
public:
    struct Program
    {
        QByteArray FontFile; // compressed, without the length qCompress puts first
        qsizetype FontFileSize = 0; // before compression
        QByteArray UnicodeMap; // compressed likewise
    };

    // The program for key, made by make (nothing: the face cannot be
    // embedded, which is not kept) when no recent one has that key. The key
    // must tell the font file and everything the streams are made of.
    static std::optional<Program> Find(
        const QByteArray& key, const std::function<std::optional<Program>()>& make);
};
