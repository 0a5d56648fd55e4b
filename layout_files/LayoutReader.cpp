/*
 * Joins the parser to the applier: the complete tree exists first, so a syntax error cannot leave
 * a half-changed page.
 */
#include "layout_files/LayoutReader.h"

#include "layout_files/LayoutApplier.h"
#include "layout_files/LayoutTextParser.h"

PageLayout ReadLayout(const QByteArray& text)
{
    PageLayout layout;
    ReadLayoutInto(text, layout);
    return layout;
}

void ReadLayoutInto(const QByteArray& text, PageLayout& layout)
{
    const LayoutObject root = ParseLayoutText(text);
    LayoutApplier(layout).apply(root);
}
