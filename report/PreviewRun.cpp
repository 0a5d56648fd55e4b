/*
 * Composes a run once in the constructor and serves its sheets for viewing and for trial prints.
 * The order there matters: the table and report are filled, the values checked, the sheets
 * prepared, and the painter made from them last. Callers count sheets from 1, the stored rows from
 * 0.
 */
#include "report/PreviewRun.h"

#include "printing/PrintComposition.h"
#include "printing/PrintPlan.h"
#include "report/SheetPainter.h"
#include "report/SymbolValueCheck.h"

PreviewRun::PreviewRun(const PageLayout& layout, int printerListIndex, int pageCount, int copies,
    bool reverse, bool singleJob, int batchSize)
    : m_batchSize(batchSize)
{
    PreparePrintData(layout.Page, printerListIndex, layout.Elements, pageCount, copies, reverse,
        m_report, m_table);
    CheckSymbolValues(m_report);
    // Start asks the table for its size here, and fails on a closed one.
    if (singleJob)
        m_batchSize = m_table.RecordCount();
    const auto [first, last] = SheetRenderer::PageRange(m_report);
    m_run = SheetRenderer::Prepare(m_report, first, last);
    m_painter = std::make_unique<SheetPainter>(m_run);
}

PreviewRun::~PreviewRun() = default;

QSizeF PreviewRun::SheetSizeMm() const
{
    return m_painter->SheetSizeMm();
}

const QStringList& PreviewRun::Values(int sheet) const
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const QStringList none;
    if (sheet < 1 || sheet > SheetCount())
        return none;
    return m_run.Rows[static_cast<std::size_t>(sheet - 1)];
}

QString PreviewRun::JobTitle(int sheet) const
{
    if (sheet < 1 || sheet > SheetCount())
        return {};
    // A batch size of zero or less counts as one job here, which also avoids dividing by zero.
    // With 25 sheets and a batch of 10, sheet 21 gives (21 - 1) / 10 = 2, the third job.
    const int batch = m_batchSize > 0 ? m_batchSize : SheetCount();
    return PrintPlan::JobAt((sheet - 1) / batch, SheetCount(), m_batchSize).Title;
}

void PreviewRun::Paint(QPainter& painter, int sheet) const
{
    m_painter->Paint(painter, sheet - 1);
}

QString PreviewRun::TrialTitle(int sheet)
{
    return QStringLiteral("Пробный лист %1").arg(sheet);
}

void PreviewRun::StartTrialPrint(int sheet)
{
    // A request during a rendering is dropped silently, before the report's settings are changed.
    if (m_quickRep.IsRendering())
        return;
    // These settings stay in m_report afterwards; the sheets shown do not change, since m_run was
    // prepared earlier.
    m_report.PrinterSettings.FirstPage = sheet;
    m_report.PrinterSettings.LastPage = sheet;
    m_report.PrinterSettings.Copies = 1;
    m_report.ReportTitle = TrialTitle(sheet);
    m_quickRep.StartBackgroundPrint();
}
