/*
 * Prepares what batch commands work on: a run whose report and table are filled as soon as it is
 * constructed, and a layout whose page settings are adjusted before the caller gets it.
 */
#include "tools/batch/BatchCommand.h"

#include "layout_files/LayoutFile.h"
#include "layout_files/PageSettingsAfterLoad.h"
#include "printing/PrintComposition.h"

ComposedRun::ComposedRun(
    const PageLayout& layout, const BatchOptions& options, int printerIndex, int copies)
{
    PreparePrintData(layout.Page, printerIndex, layout.Elements, options.pages, copies,
        options.reverse, report, table);
}

PageLayout BatchCommand::LoadLayout(const QString& path)
{
    PageLayout layout = LoadLayoutFile(path);
    // A fresh window: "А4" selected, 210 and 297 in the boxes.
    BringPageSettingsInLine(layout.Page, PageSettingsPanelState {});
    return layout;
}
