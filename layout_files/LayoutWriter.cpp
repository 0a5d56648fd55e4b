/*
 * Builds a page's object tree and writes that tree as text.
 */
#include "layout_files/LayoutWriter.h"

#include "layout_files/LayoutTextWriter.h"
#include "layout_files/LayoutTreeBuilder.h"

QByteArray WriteLayout(const PageLayout& layout)
{
    return WriteLayoutText(BuildLayoutTree(layout));
}
