#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// A CUPS scheduler of the test's own: its configuration, spool and socket live
// in a temporary folder, CUPS_SERVER points this process at it, and every job
// it receives stays readable afterwards. The machine's own scheduler and
// /etc/cups are never touched.
class PrivateCups
{
public:
    struct Job
    {
        int Id = 0;
        QString Name;
        int Copies = 1;
        QString Printer;
        QString Media; // the paper the job asked for, empty when none
        QString DocumentPath; // the spooled document as received
    };

    struct PdfWord
    {
        int Page = 0; // 1-based
        QString Text;
        double XMm = 0; // left edge from the sheet's left side
        double YMm = 0; // top edge from the sheet's top
    };

    // Printers are created in this order; names sort as the spooler lists them.
    explicit PrivateCups(QStringList printers = {QStringLiteral("Zifferon_A"), QStringLiteral("Zifferon_B"),
                                                 QStringLiteral("Zifferon_C")},
                         QString defaultPrinter = QStringLiteral("Zifferon_B"));
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the scheduler and creates the printers; false with ErrorString().
    bool Start();
    const QString& ErrorString() const { return m_error; }
    QString SocketPath() const;
    QString SpoolDir() const;

    // Kills the scheduler (clients find it unreachable) / brings it back with
    // its printers and job history.
    void StopScheduler();
    bool RestartScheduler();
    // SIGKILL: the scheduler dies at once, with no chance to tidy up.
    void KillScheduler();
    // The scheduler's process id (0: not running), for a signal sent from
    // another thread; KillScheduler afterwards tidies up.
    qint64 SchedulerPid() const;
    // SIGSTOP / SIGCONT: the socket still takes connections, nothing answers.
    // StopScheduler thaws a frozen scheduler first.
    void FreezeScheduler();
    void ThawScheduler();

    bool AddPrinter(const QString& name);
    // A queue with the Generic PostScript driver (named paper sizes only, no
    // custom range) printing into a file of the scheduler's folder. sizes,
    // when given, keeps only those of the driver's sizes (PPD names: "A4");
    // customSizes adds a custom range of 1 to 16.5 × 23.4 inches (A2).
    bool AddPostScriptPrinter(const QString& name, const QStringList& sizes = {}, bool customSizes = false);
    bool RemovePrinter(const QString& name);
    bool SetDefaultPrinter(const QString& name);
    // The scheduler names no default printer afterwards; the printers stay.
    bool ClearDefaultPrinter();
    // A raw queue whose device is a backend of our own: it takes every job
    // but those titled as one of failTitles, for which it fails (exit 1), and
    // the queue's error policy abort-job aborts just those jobs. The titles
    // can be changed later with SetFailingTitles.
    bool AddFailingPrinter(const QString& name, const QStringList& failTitles);
    bool SetFailingTitles(const QString& name, const QStringList& failTitles);
    // A raw queue whose backend does what the test says, per queue: the
    // printer's message while it holds a job (each change an INFO line, so
    // the scheduler shows it on the queue and the job), holding every job
    // until let go, taking some seconds per job, failing each job with a
    // message (abort-job aborts just that job). Nothing set: jobs complete.
    bool AddScriptedPrinter(const QString& name);
    bool SetPrinterMessage(const QString& name, const QByteArray& message); // empty: none
    bool HoldJobs(const QString& name, bool hold);
    bool SetJobSeconds(const QString& name, double seconds); // 0: none
    bool SetJobFailure(const QString& name, const QByteArray& message); // empty: none
    // What the backend of a failing queue says as it fails a job (one line,
    // bytes as given); empty: "Paper jam in tray 1".
    bool SetFailMessage(const QString& name, const QByteArray& message);
    // cupsdisable -r reason / cupsenable: the queue keeps taking jobs, which
    // wait until it is enabled again.
    bool DisablePrinter(const QString& name, const QString& reason);
    bool EnablePrinter(const QString& name);
    // cancel JOB, as an operator would.
    bool CancelJob(int jobId);
    // The printer stays listed but refuses new jobs.
    bool RejectJobs(const QString& name);
    bool AcceptJobs(const QString& name);

    // Every job received since start, oldest first.
    QList<Job> Jobs() const;
    // Waits until at least count jobs exist (jobs arrive before submission
    // returns, so this rarely waits at all).
    bool WaitForJobs(int count, int timeoutMs = 10000) const;

    // Runs a command-line tool to its end (at most a minute); empty output
    // when it does not finish.
    struct ToolOutput
    {
        QString Out;
        QString Err;
    };
    static ToolOutput RunTool(const QString& program, const QStringList& args);

    // Helpers over poppler-utils for the spooled PDF documents.
    static int PdfPageCount(const QString& path);
    static QSizeF PdfPageSizeMm(const QString& path, int page = 1);
    static QString PdfText(const QString& path, int page = 0); // 0: all pages, -layout
    static QList<PdfWord> PdfWords(const QString& path);
    // Where each text of the document starts, in millimetres from the sheet's
    // left and bottom edges, as the PDF's own text operators (Td, Tm) place
    // it; in the order the file has them, page after page. Nothing for a
    // document whose page content is compressed.
    static QList<QPointF> PdfTextOrigins(const QString& path);

private:
    bool startDaemon();
    bool run(const QString& program, const QStringList& args, QString* output = nullptr) const;
    bool writeConfiguration();
    bool writeServerBin();
    // Writes (content) or removes (null) a control file of a scripted queue.
    bool SetScriptFile(const QString& name, const QString& file, const QByteArray* content);

    QStringList m_printers;
    QString m_defaultPrinter;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_daemon;
    QString m_error;
};
