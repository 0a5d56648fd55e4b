/*
 * Advances and saves the layout first, then prints the captions of the layout that ChangeLayout
 * returns, so the line shows the values as saved.
 */
#include "batch/AdvanceCommand.h"

#include "printing/StartValues.h"

#include <QStringList>
#include <algorithm>

int AdvanceCommand::Execute(const BatchOptions& options, const BatchIo& io)
{
    const PageLayout layout = ChangeLayout(options, [&options](PageLayout& layout) {
        AdvanceStartValues(layout, options.pages);
        PlaceAtOrigin(layout);
    });

    std::vector<const LayoutElement*> byTag;
    for (const LayoutElement& element : layout.Elements)
        byTag.push_back(&element);
    // Elements with equal tags keep the layout's order, so the order of the values is fixed.
    std::stable_sort(byTag.begin(), byTag.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->Tag < b->Tag; });
    QStringList values;
    for (const LayoutElement* element : byTag)
        values << element->Caption;
    io.out.write((values.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    return 0;
}
