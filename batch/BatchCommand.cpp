#include "batch/BatchCommand.h"

#include "layout_files/LayoutFile.h"
#include "layout_files/LayoutReader.h"
#include "layout_files/LayoutWriter.h"
#include "layout_files/PageSettingsAfterLoad.h"
#include "printing/PrintComposition.h"

#include <algorithm>

ComposedRun::ComposedRun(
    const PageLayout& layout, const BatchOptions& options, int printerIndex, int copies)
{
    PreparePrintData(layout.Page, printerIndex, layout.Elements, options.pages, copies,
        options.reverse, report, table);
}

PageLayout BatchCommand::LoadLayout(const QString& path)
{
    // Readers share the file: many runs may start from one layout at once.
    PageLayout layout = LoadLayoutFile(path, LayoutFileLock::Shared);
    // A fresh window: "А4" selected, 210 and 297 in the boxes.
    BringPageSettingsInLine(layout.Page, PageSettingsPanelState {});
    return layout;
}

void BatchCommand::PlaceAtOrigin(PageLayout& layout)
{
    // Save scrolls the view to its origin first, so the page is written at its
    // start-up position 1, 1 whatever the file said.
    std::erase_if(layout.Stored, [](const LayoutProperty& line) {
        return line.path == QLatin1String("Left") || line.path == QLatin1String("Top");
    });
}

PageLayout BatchCommand::ChangeLayout(
    const BatchOptions& options, const std::function<void(PageLayout&)>& change)
{
    PageLayout changed;
    UpdateLayoutFile(options.layoutPath, options.output, [&](const QByteArray& text) {
        changed = ReadLayout(text);
        BringPageSettingsInLine(changed.Page, PageSettingsPanelState {});
        change(changed);
        return WriteLayout(changed);
    });
    return changed;
}
