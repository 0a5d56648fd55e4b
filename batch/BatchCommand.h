#pragma once

#include "model/PageLayout.h"
#include "printing/PrintReport.h"
#include "printing/TClientDataSet.h"
#include "batch/BatchOptions.h"

#include <QIODevice>
#include <functional>

// Where a command writes: standard output for its result, standard error for
// progress. Tests pass buffers, main the process's streams.
struct BatchIo
{
    QIODevice& out;
    QIODevice& err;
    bool errIsTerminal = false;
};

// The page table and print report of a run, composed as Start composes them.
// The report reads the table, so neither may move.
struct ComposedRun
{
    ComposedRun(const PageLayout& layout, const BatchOptions& options, int printerIndex = -1,
        int copies = 1);
    ComposedRun(const ComposedRun&) = delete;
    ComposedRun& operator=(const ComposedRun&) = delete;

    TClientDataSet table;
    PrintReport report;
};

// One subcommand of zifferon-batch. Execute returns the exit code of a run that
// did not fail; a failure leaves it as the program's exception, whose text the
// tool prints as the error box would show it.
class BatchCommand
{
public:
    virtual ~BatchCommand() = default;
    virtual int Execute(const BatchOptions& options, const BatchIo& io) = 0;

protected:
    // The layout as the window holds it right after Load: read from the file,
    // then the page settings panel (in its start-up state) brought in line.
    static PageLayout LoadLayout(const QString& path);
    // The layout as the window's Save writes it after that load.
    static void PlaceAtOrigin(PageLayout& layout);
    // Loads the layout as LoadLayout does, lets change work on it and saves
    // it to --output, or in place with the file held alone from the read to
    // the save: runs at once on one file apply one after another. Returns the
    // layout as saved.
    static PageLayout ChangeLayout(
        const BatchOptions& options, const std::function<void(PageLayout&)>& change);
};
