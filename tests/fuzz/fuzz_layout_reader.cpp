// Feeds arbitrary bytes to the layout reader. Every input must end in a tree
// or in one of the reader's messages; a tree must write out as text that
// reads back, and writing that again must give the same text.
#include "model/Exceptions.h"
#include "layout_files/LayoutTextParser.h"
#include "layout_files/LayoutTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    LayoutObject root;
    try {
        root = ParseLayoutText(text);
    } catch (const EParserError&) {
        return 0;
    } catch (const EConvertError&) {
        return 0;
    }
    const QByteArray written = WriteLayoutText(root);
    LayoutObject again;
    try {
        again = ParseLayoutText(written);
    } catch (const Exception& e) {
        std::fprintf(stderr, "written text does not read back: %s\n%s\n", e.what(), written.constData());
        std::abort();
    }
    if (WriteLayoutText(again) != written) {
        std::fprintf(stderr, "writing is not stable:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}
