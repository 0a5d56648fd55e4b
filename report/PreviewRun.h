#pragma once

#include "model/PageLayout.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "report/SheetRenderer.h"
#include "report/TQuickRep.h"

#include <memory>

class QPainter;
class SheetPainter;

// A run composed as Start composes it, kept as a copy of its own: the page
// table, the report and the sheets with their values. Editing the layout
// afterwards changes nothing here. Any one sheet can be painted, and printed
// alone as a trial job through the report component that prints runs.
// The report reads the table, so it never moves.
class PreviewRun
{
public:
    // Composition failures leave as the exceptions Start shows. singleJob
    // asks for the run's row count as Start does for one job.
    PreviewRun(const PageLayout& layout, int printerListIndex, int pageCount, int copies,
        bool reverse, bool singleJob, int batchSize);
    ~PreviewRun();
    PreviewRun(const PreviewRun&) = delete;
    PreviewRun& operator=(const PreviewRun&) = delete;

    int SheetCount() const { return static_cast<int>(m_run.Rows.size()); }
    QSizeF SheetSizeMm() const;
    // The values of sheet (1-based), one per text.
    const QStringList& Values(int sheet) const;
    // The title of the job that carries sheet (1-based).
    QString JobTitle(int sheet) const;
    // Paints sheet (1-based) on a painter in millimetres from the sheet's
    // top-left corner; the paper itself is the caller's.
    void Paint(QPainter& painter, int sheet) const;

    static QString TrialTitle(int sheet);
    // Sends sheet (1-based) once, as one job "Пробный лист N" to the run's
    // printer (EPrinterError when there is none). The printer's status turns
    // Finished when it was handed over or failed; see TrialPrinter().
    void StartTrialPrint(int sheet);
    // The shift the trial sheet is moved by instead of its printer's own;
    // none: the printer's own.
    void SetTrialShift(std::optional<PrinterShift> shift) { m_quickRep.SetShift(shift); }
    bool TrialPrinting() const { return m_quickRep.IsRendering(); }
    std::shared_ptr<TQRPrinter> TrialPrinter() const { return m_quickRep.ReportPrinter(); }
    // The run's page table, one row per sheet.
    const TClientDataSet& Table() const { return m_table; }

private:
    TClientDataSet m_table;
    PrintReport m_report;
    TQuickRep m_quickRep { m_report };
    SheetRun m_run;
    int m_batchSize = 0;
    std::unique_ptr<SheetPainter> m_painter;
};
