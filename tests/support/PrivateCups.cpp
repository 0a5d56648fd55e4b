/*
 * Runs a cupsd of the test's own in a temporary folder, sets up its queues through the CUPS
 * command-line tools, and reads back the jobs and their PDFs. Start comes first: it makes m_dir,
 * from which the other paths are built, writes the configuration, points CUPS_SERVER at the
 * private socket and starts the daemon. A tool that fails through run leaves its reason in
 * m_error. The failing and the scripted queues print through shell backends written here, which
 * the setters steer by files in that folder. The PDF readers need no scheduler.
 */
#include "tests/support/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kLpadmin = QStringLiteral("/usr/sbin/lpadmin");
const QString kCupsReject = QStringLiteral("/usr/sbin/cupsreject");
const QString kCupsAccept = QStringLiteral("/usr/sbin/cupsaccept");
const QString kCupsDisable = QStringLiteral("/usr/sbin/cupsdisable");
const QString kCupsEnable = QStringLiteral("/usr/sbin/cupsenable");
const QString kCancel = QStringLiteral("/usr/bin/cancel");
const QString kSystemServerBin = QStringLiteral("/usr/lib/cups");
// Both the file name in the backend folder and the scheme of the queue's device URI; the scheduler
// finds the backend by that match.
const QString kFailBackend = QStringLiteral("zifferon-fail");

// The backend of the failing queues. It runs as the scheduler's unprivileged
// user, reads the titles to fail from the queue's list and fails those jobs
// with a reason of its own, which the scheduler shows as the job's message.
const char kFailBackendScript[] = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct zifferon-fail "Unknown" "Zifferon test failures"'
    exit 0
fi
if [ -n "$6" ]; then cat "$6" >/dev/null; else cat >/dev/null; fi
if grep -qxF -- "$3" "%1/fail/$PRINTER" 2>/dev/null; then
    if [ -r "%1/fail/$PRINTER.message" ]; then
        printf 'ERROR: %s\n' "$(cat "%1/fail/$PRINTER.message")" >&2
    else
        echo "ERROR: Paper jam in tray 1" >&2
    fi
    exit 1
fi
exit 0
)sh";

const QString kScriptBackend = QStringLiteral("zifferon-script");

// The backend of the scripted queues, driven by files in the queue's folder
// that the test writes: "message" is what the printer says (an INFO line at
// each change), a job waits while "hold" exists, then takes "seconds" more,
// and fails with the text of "fail" when that exists.
const char kScriptBackendScript[] = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct zifferon-script "Unknown" "Zifferon test printer"'
    exit 0
fi
if [ -n "$6" ]; then cat "$6" >/dev/null; else cat >/dev/null; fi
d="%1/script/$PRINTER"
shown=
show() {
    [ -f "$d/message" ] || return
    m=$(cat "$d/message")
    [ "$m" = "$shown" ] && return
    printf 'INFO: %s\n' "$m" >&2
    shown=$m
}
show
while [ -e "$d/hold" ]; do
    sleep 0.05
    show
done
if [ -f "$d/seconds" ]; then sleep "$(cat "$d/seconds")"; fi
if [ -f "$d/fail" ]; then
    printf 'ERROR: %s\n' "$(cat "$d/fail")" >&2
    exit 1
fi
exit 0
)sh";

// Replaces the file's whole content, so a second call does not add to the first.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

// Standard output alone. It is empty when the tool could not run, and the PDF readers then find no
// match.
QString runTool(const QString& program, const QStringList& args)
{
    return PrivateCups::RunTool(program, args).Out;
}

} // namespace

// Keeps the names for Start, which creates the queues once the scheduler answers.
PrivateCups::PrivateCups(QStringList printers, QString defaultPrinter)
    : m_printers(std::move(printers))
    , m_defaultPrinter(std::move(defaultPrinter))
{
}

PrivateCups::~PrivateCups()
{
    StopScheduler();
    // CUPS_SERVER keeps pointing at the dead socket on purpose: a stray print
    // after this must fail, not reach the machine's own scheduler.
}

// Empty until Start has made the folder. The path stays the same across restarts, so CUPS_SERVER
// stays right.
QString PrivateCups::SocketPath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("cups.sock")) : QString();
}

QString PrivateCups::SpoolDir() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("spool")) : QString();
}

// Needs m_dir. The folders come before the files that name them, and the result is true when the
// backends and both configuration files could be written.
bool PrivateCups::writeConfiguration()
{
    const QDir root(m_dir->path());
    for (const char* sub : {"spool", "cache", "state", "tmp", "log"})
        root.mkpath(QString::fromLatin1(sub));
    // Filters and backends run as an unprivileged user and need a temp folder
    // they can write to.
    QFile::setPermissions(root.filePath(QStringLiteral("tmp")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                              | QFile::ExeOther);
    // The scheduler walks its ServerRoot and its parent; a 0700 temporary
    // folder would hide the spool from the backend's user.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);

    // cups-files.conf: everything the scheduler writes lives under our folder.
    // - As root, cupsd refuses "User root" outright, so User/Group keep their
    //   defaults (lp) and SystemGroup is root so that lpadmin, run as root
    //   over the local socket, counts as an administrator.
    // - As another user, cupsd cannot switch users; it runs as us, so User,
    //   Group and SystemGroup name our own account.
    // - Sandboxing Relaxed: the strict profile does not know our folders.
    // - FileDevice Yes lets the queues print to file:///dev/null.
    QString files;
    files += QStringLiteral("ServerRoot %1\n").arg(root.path());
    files += QStringLiteral("RequestRoot %1\n").arg(root.filePath(QStringLiteral("spool")));
    files += QStringLiteral("CacheDir %1\n").arg(root.filePath(QStringLiteral("cache")));
    files += QStringLiteral("StateDir %1\n").arg(root.filePath(QStringLiteral("state")));
    files += QStringLiteral("TempDir %1\n").arg(root.filePath(QStringLiteral("tmp")));
    files += QStringLiteral("AccessLog %1\n").arg(root.filePath(QStringLiteral("log/access_log")));
    files += QStringLiteral("ErrorLog %1\n").arg(root.filePath(QStringLiteral("log/error_log")));
    files += QStringLiteral("PageLog %1\n").arg(root.filePath(QStringLiteral("log/page_log")));
    files += QStringLiteral("ServerBin %1\n").arg(root.filePath(QStringLiteral("serverbin")));
    files += QStringLiteral("FileDevice Yes\nSandboxing Relaxed\n");
    if (geteuid() == 0) {
        files += QStringLiteral("SystemGroup root\n");
    } else {
        // When either lookup fails the three lines are left out, and cupsd's own defaults hold.
        const passwd* pw = getpwuid(geteuid());
        const group* gr = getgrgid(getegid());
        if (pw && gr) {
            // %2 stands twice on purpose: our group is both the one jobs run under and the one
            // that may administer.
            files += QStringLiteral("User %1\nGroup %2\nSystemGroup %2\n")
                         .arg(QString::fromLocal8Bit(pw->pw_name), QString::fromLocal8Bit(gr->gr_name));
        }
    }

    // cupsd.conf: only our socket, no sharing or browsing, open policy for
    // this private instance, and jobs with their documents kept for reading
    // back. DirtyCleanInterval 0 writes state at once, so a restart keeps the
    // printers. Job names must be visible to the tests: no private values.
    QString conf;
    conf += QStringLiteral("Listen %1\n").arg(SocketPath());
    conf += QStringLiteral(
        "Browsing No\n"
        "BrowseLocalProtocols none\n"
        "DefaultShared No\n"
        "WebInterface No\n"
        "LogLevel warn\n"
        "MaxLogSize 0\n"
        "MaxJobs 0\n"
        "PreserveJobFiles Yes\n"
        "PreserveJobHistory Yes\n"
        "DirtyCleanInterval 0\n"
        "DefaultAuthType None\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n"
        "  JobPrivateAccess all\n  JobPrivateValues none\n"
        "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
        "</Policy>\n");
    return writeServerBin() && writeText(root.filePath(QStringLiteral("cups-files.conf")), files)
        && writeText(root.filePath(QStringLiteral("cupsd.conf")), conf);
}

bool PrivateCups::writeServerBin()
{
    // The system's filters and backends, by links, and our failing backend
    // beside them. The scheduler runs programs only from folders and files
    // that nobody but their owner may write.
    const QDir root(m_dir->path());
    const QDir system(kSystemServerBin);
    const QString bin = root.filePath(QStringLiteral("serverbin"));
    const QString backends = bin + QStringLiteral("/backend");
    // The fail folder is made here, because SetFailingTitles and SetFailMessage write into it
    // without creating it.
    if (!QDir().mkpath(backends) || !QDir().mkpath(root.filePath(QStringLiteral("fail"))))
        return false;
    const auto publicDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // mkpath follows the umask, which may leave a folder writable for its group; the scheduler
    // would then refuse to run what is in it. So the mode is set outright.
    QFile::setPermissions(bin, publicDir);
    QFile::setPermissions(backends, publicDir);
    QFile::setPermissions(root.filePath(QStringLiteral("fail")), publicDir);
    // The other program folders are linked whole. The backend folder has to be a real one with
    // links inside, since our two scripts go into it.
    for (const QString& entry : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("backend"))
            QFile::link(system.filePath(entry), bin + QLatin1Char('/') + entry);
    }
    const QDir systemBackends(system.filePath(QStringLiteral("backend")));
    for (const QString& entry : systemBackends.entryList(QDir::Files | QDir::System))
        QFile::link(systemBackends.filePath(entry), backends + QLatin1Char('/') + entry);
    const QString script = backends + QLatin1Char('/') + kFailBackend;
    const QString scripted = backends + QLatin1Char('/') + kScriptBackend;
    // arg puts the root folder in for each %1 of the script, so "%1/fail/$PRINTER" becomes an
    // absolute path. The %s of the shell's printf is no place marker and stays.
    return writeText(script, QString::fromUtf8(kFailBackendScript).arg(root.path()))
        && QFile::setPermissions(script, publicDir)
        && writeText(scripted, QString::fromUtf8(kScriptBackendScript).arg(root.path()))
        && QFile::setPermissions(scripted, publicDir);
}

// The order matters: folder, configuration, environment, daemon, queues, default. The tools that
// add queues find the scheduler through the environment, and a default can be set once its queue
// exists. The first step that fails ends the start with its reason in m_error.
bool PrivateCups::Start()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zifferon-cups-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    if (!writeConfiguration()) {
        m_error = QStringLiteral("cannot write the scheduler configuration");
        return false;
    }
    // Point this process (and every tool it runs) at our scheduler before any
    // print code asks libcups, which remembers the server per thread.
    qputenv("CUPS_SERVER", SocketPath().toLocal8Bit());
    qputenv("CUPS_SERVERROOT", m_dir->path().toLocal8Bit()); // no client.conf/lpoptions from /etc/cups
    // Either variable would name a default printer that wins over the scheduler's, and so hide
    // what SetDefaultPrinter sets.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // Drops a server name this thread may have set before, so that libcups takes the new
    // CUPS_SERVER.
    cupsSetServer(nullptr);

    if (!startDaemon())
        return false;
    for (const QString& name : std::as_const(m_printers)) {
        if (!AddPrinter(name))
            return false;
    }
    if (!m_defaultPrinter.isEmpty() && !SetDefaultPrinter(m_defaultPrinter))
        return false;
    return true;
}

// Starts cupsd on the files already in m_dir and returns once it takes a connection. It writes no
// configuration, which lets RestartScheduler use it too.
bool PrivateCups::startDaemon()
{
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon->setStandardOutputFile(QProcess::nullDevice());
    // The scheduler must not outlive a crashed test.
    m_daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground. Otherwise it would go on in a forked process, and
    // m_daemon's state and process id would say nothing about it.
    m_daemon->start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_dir->filePath(QStringLiteral("cupsd.conf")),
                             QStringLiteral("-s"), m_dir->filePath(QStringLiteral("cups-files.conf"))});
    if (!m_daemon->waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: %1").arg(m_daemon->errorString());
        return false;
    }
    const QByteArray socket = SocketPath().toLocal8Bit();
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // A cupsd that gave up over its configuration is noticed at once, not after the full 15
        // seconds.
        if (m_daemon->state() != QProcess::Running)
            break;
        // The socket file can be there before anyone listens on it, so a real connection is the
        // proof. Each try waits at most a second.
        if (QFileInfo::exists(SocketPath())) {
            if (http_t* http = httpConnect2(socket.constData(), ippPort(), nullptr, AF_UNSPEC,
                                            HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr)) {
                httpClose(http);
                return true;
            }
        }
        QThread::msleep(50);
    }
    // The log usually tells why, for instance a refused directive, so its text goes into the error
    // message.
    QFile log(m_dir->filePath(QStringLiteral("log/error_log")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("cupsd is not answering: %1").arg(QString::fromUtf8(log.readAll()));
    StopScheduler();
    return false;
}

// Ends the daemon in an orderly way and keeps the folder, so queues and jobs are there for the
// next start. Does nothing when none was started.
void PrivateCups::StopScheduler()
{
    if (!m_daemon)
        return;
    if (m_daemon->state() != QProcess::NotRunning) {
        // A stopped process does not act on SIGTERM until it is continued; a frozen scheduler
        // would cost the whole 10 seconds and then be killed.
        ThawScheduler();
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(10000)) {
            m_daemon->kill();
            m_daemon->waitForFinished(5000);
        }
    }
    m_daemon.reset();
    // A killed daemon leaves its socket file behind, and startDaemon looks for that file as the
    // first sign of life.
    QFile::remove(SocketPath());
}

// Ends the scheduler as a crash would, with no chance to finish anything. SIGKILL also ends a
// frozen process, so no thaw is needed.
void PrivateCups::KillScheduler()
{
    if (!m_daemon)
        return;
    m_daemon->kill();
    m_daemon->waitForFinished(10000);
    m_daemon.reset();
    QFile::remove(SocketPath());
}

// Gives 0 when no scheduler runs, also after one that ended by itself.
qint64 PrivateCups::SchedulerPid() const
{
    return m_daemon && m_daemon->state() == QProcess::Running ? m_daemon->processId() : 0;
}

// The stopped process keeps its socket open, so clients can connect but get no answer. They wait,
// where KillScheduler makes them fail at once.
void PrivateCups::FreezeScheduler()
{
    if (m_daemon && m_daemon->state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_daemon->processId()), SIGSTOP);
}

void PrivateCups::ThawScheduler()
{
    if (m_daemon && m_daemon->state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_daemon->processId()), SIGCONT);
}

// The exit code is not looked at, so a tool that fails still gives what it printed. Both texts are
// empty when it could not be started or took more than a minute; the QProcess destructor then
// kills it.
PrivateCups::ToolOutput PrivateCups::RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return {};
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Queues are not added again: the new process reads them from the state kept in the folder.
bool PrivateCups::RestartScheduler()
{
    StopScheduler();
    return startDaemon();
}

// Stricter than RunTool: anything but a normal exit with code 0 is a failure. output may be null,
// and is left untouched on failure.
bool PrivateCups::run(const QString& program, const QStringList& args, QString* output) const
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        // The method is const for its callers, yet the reason has to be kept for ErrorString. The
        // three texts are put in by one arg call, so a percent sign in an argument is not taken
        // for a place marker.
        const_cast<PrivateCups*>(this)->m_error = QStringLiteral("%1 %2 failed: %3")
                                                      .arg(program, args.join(QLatin1Char(' ')),
                                                           QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// -E has to follow -p: there it enables the queue and lets it accept jobs, while ahead of -p it
// asks for encryption.
bool PrivateCups::AddPrinter(const QString& name)
{
    // No model: a raw queue that stores whatever PDF it is given, untouched.
    return run(kLpadmin, {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file:///dev/null")});
}

// Makes a queue with the generic PostScript PPD, then narrows its paper sizes to the given ones,
// adds a custom range, or both. With no sizes and no range the PPD stays as it is.
bool PrivateCups::AddPostScriptPrinter(const QString& name, const QStringList& sizes, bool customSizes)
{
    // The printed PostScript lands in the tmp folder, which the backend's user may write to: queue
    // "ps" prints to tmp/ps.out.
    const QString device = QStringLiteral("file://%1").arg(m_dir->filePath(QStringLiteral("tmp/%1.out").arg(name)));
    if (!run(kLpadmin, {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device,
                        QStringLiteral("-m"), QStringLiteral("drv:///sample.drv/generic.ppd")}))
        return false;
    if (sizes.isEmpty() && !customSizes)
        return true;
    // The scheduler keeps the queue's PPD in its folder: drop the other sizes
    // from a copy (or add the custom range) and give the queue that.
    QFile ppd(m_dir->filePath(QStringLiteral("ppd/%1.ppd").arg(name)));
    if (!ppd.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no PPD for %1").arg(name);
        return false;
    }
    // The second group is the size's name up to its label or colon, "A4" in "*PageSize A4/A4:
    // ...". Lines that begin with *Default or *OpenUI do not match, since the keyword must follow
    // the asterisk directly.
    static const QRegularExpression sizeLine(
        QStringLiteral("^\\*(PageSize|PageRegion|ImageableArea|PaperDimension) ([^/:]+)"));
    static const QRegularExpression defaultLine(
        QStringLiteral("^\\*Default(PageSize|PageRegion|ImageableArea|PaperDimension):"));
    QStringList kept;
    for (const QString& line : QString::fromUtf8(ppd.readAll()).split(QLatin1Char('\n'))) {
        const auto match = sizeLine.match(line);
        // With sizes {A4}, the four kinds of lines for Letter go, and "*DefaultPageSize: Letter"
        // becomes "*DefaultPageSize: A4". The default has to follow, or it would name a size that
        // is gone. A name the PPD lacks is not added by this.
        if (!sizes.isEmpty() && match.hasMatch() && !sizes.contains(match.captured(2)))
            continue;
        const auto fallback = defaultLine.match(line);
        kept << (fallback.hasMatch() && !sizes.isEmpty()
                     ? QStringLiteral("*Default%1: %2").arg(fallback.captured(1), sizes.first())
                     : line);
    }
    // Widths from 72 to 1190 points and heights from 72 to 1684, which is 25.4 mm up to about 420
    // by 594 mm. The limits stand both in the Max lines and in the parameter lines and have to
    // agree.
    if (customSizes) {
        kept << QStringLiteral("*VariablePaperSize: True") << QStringLiteral("*MaxMediaWidth: \"1190\"")
             << QStringLiteral("*MaxMediaHeight: \"1684\"") << QStringLiteral("*HWMargins: 0 0 0 0")
             << QStringLiteral("*CustomPageSize True: \"pop pop pop <</PageSize [5 -2 roll]>>setpagedevice\"")
             << QStringLiteral("*ParamCustomPageSize Width: 1 points 72 1190")
             << QStringLiteral("*ParamCustomPageSize Height: 2 points 72 1684")
             << QStringLiteral("*ParamCustomPageSize WidthOffset: 3 points 0 0")
             << QStringLiteral("*ParamCustomPageSize HeightOffset: 4 points 0 0")
             << QStringLiteral("*ParamCustomPageSize Orientation: 5 int 0 0");
    }
    // Giving an existing queue a new PPD keeps its device, so the output file stays the same.
    const QString edited = m_dir->filePath(QStringLiteral("tmp/%1.ppd").arg(name));
    return writeText(edited, kept.join(QLatin1Char('\n')))
        && run(kLpadmin, {QStringLiteral("-p"), name, QStringLiteral("-P"), edited});
}

bool PrivateCups::RemovePrinter(const QString& name)
{
    return run(kLpadmin, {QStringLiteral("-x"), name});
}

// The name is kept because ClearDefaultPrinter has to know which queue to delete.
bool PrivateCups::SetDefaultPrinter(const QString& name)
{
    m_defaultPrinter = name;
    return run(kLpadmin, {QStringLiteral("-d"), name});
}

bool PrivateCups::ClearDefaultPrinter()
{
    // lpadmin cannot unset the default; deleting the default queue does, and
    // adding it back leaves the list as it was.
    if (m_defaultPrinter.isEmpty())
        return true;
    // The member is cleared first, so a second call does nothing. The queue comes back as the raw
    // kind that AddPrinter makes.
    const QString name = m_defaultPrinter;
    m_defaultPrinter.clear();
    return RemovePrinter(name) && AddPrinter(name);
}

// The titles are written before the queue exists, so its first job already finds them. abort-job
// ends just the failed job; another policy could stop the queue or try the job again.
bool PrivateCups::AddFailingPrinter(const QString& name, const QStringList& failTitles)
{
    return SetFailingTitles(name, failTitles)
        && run(kLpadmin, {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          kFailBackend + QStringLiteral(":/"), QStringLiteral("-o"),
                          QStringLiteral("printer-error-policy=abort-job")});
}

// One title to a line, replacing the earlier list. The backend compares whole lines as plain text,
// so "Label" does not fail "Label 2". It reads the file for each job, and a change counts from the
// next one.
bool PrivateCups::SetFailingTitles(const QString& name, const QStringList& failTitles)
{
    const QString list = m_dir->filePath(QStringLiteral("fail/%1").arg(name));
    // The backend runs as another user when the test is root, so others must be able to read the
    // list.
    return writeText(list, failTitles.join(QLatin1Char('\n')) + QLatin1Char('\n'))
        && QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                           | QFile::ReadOther);
}

// Makes script/name, where SetScriptFile puts the control files. With none of them there, a job
// succeeds at once.
bool PrivateCups::AddScriptedPrinter(const QString& name)
{
    const QString folder = m_dir->filePath(QStringLiteral("script/%1").arg(name));
    const auto publicDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // mkpath may have made the parent as well. Both need the mode, because the backend's user has
    // to pass through the one to reach the other.
    return QDir().mkpath(folder) && QFile::setPermissions(QFileInfo(folder).path(), publicDir)
        && QFile::setPermissions(folder, publicDir)
        && run(kLpadmin, {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          kScriptBackend + QStringLiteral(":/"), QStringLiteral("-o"),
                          QStringLiteral("printer-error-policy=abort-job")});
}

// A null content removes the file, and one already absent counts as success. Empty content is
// something else: it makes an empty file, which is how "hold" works.
bool PrivateCups::SetScriptFile(const QString& name, const QString& file, const QByteArray* content)
{
    const QString path = m_dir->filePath(QStringLiteral("script/%1/%2").arg(name, file));
    if (!content)
        return !QFile::exists(path) || QFile::remove(path);
    // Whole or not at all: the backend may read it at any moment.
    const QString part = path + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*content) != content->size())
        return false;
    out.close();
    // The mode is set under the temporary name, so the backend never meets a file it may not read.
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The system call replaces an existing target in one step; QFile::rename would refuse it.
    return ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0;
}

// A waiting job takes up a new text at its next look, 0.05 seconds apart. Removing the message
// adds no line, so the last one sent stands.
bool PrivateCups::SetPrinterMessage(const QString& name, const QByteArray& message)
{
    return SetScriptFile(name, QStringLiteral("message"), message.isEmpty() ? nullptr : &message);
}

// The file's mere existence holds jobs, whatever it contains. Releasing lets the waiting job go on
// to its seconds and failure files.
bool PrivateCups::HoldJobs(const QString& name, bool hold)
{
    const QByteArray empty;
    return SetScriptFile(name, QStringLiteral("hold"), hold ? &empty : nullptr);
}

// Zero or less removes the delay. The backend reads the number once, after the hold ends, so
// changing it does not affect a job already in its delay.
bool PrivateCups::SetJobSeconds(const QString& name, double seconds)
{
    const QByteArray text = QByteArray::number(seconds);
    return SetScriptFile(name, QStringLiteral("seconds"), seconds > 0 ? &text : nullptr);
}

// Looked at last, after hold and delay, so a held job can still be made to fail. An empty message
// lets jobs succeed again.
bool PrivateCups::SetJobFailure(const QString& name, const QByteArray& message)
{
    return SetScriptFile(name, QStringLiteral("fail"), message.isEmpty() ? nullptr : &message);
}

// For queues of AddFailingPrinter. It changes the words, not which jobs fail; without it the
// backend reports its paper jam.
bool PrivateCups::SetFailMessage(const QString& name, const QByteArray& message)
{
    const QString path = m_dir->filePath(QStringLiteral("fail/%1.message").arg(name));
    if (message.isEmpty())
        return !QFile::exists(path) || QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(message) == message.size()
        && file.setPermissions(
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A disabled queue still takes jobs and keeps them waiting, with reason as its state message.
// RejectJobs is the counterpart that turns new jobs away.
bool PrivateCups::DisablePrinter(const QString& name, const QString& reason)
{
    return run(kCupsDisable, {QStringLiteral("-r"), reason, name});
}

bool PrivateCups::EnablePrinter(const QString& name)
{
    return run(kCupsEnable, {name});
}

bool PrivateCups::CancelJob(int jobId)
{
    return run(kCancel, {QString::number(jobId)});
}

bool PrivateCups::RejectJobs(const QString& name)
{
    return run(kCupsReject, {name});
}

bool PrivateCups::AcceptJobs(const QString& name)
{
    return run(kCupsAccept, {name});
}

// Asks over a connection of its own to the private socket, whatever CUPS_SERVER says. An
// unreachable scheduler gives an empty list, just as one without jobs does.
QList<PrivateCups::Job> PrivateCups::Jobs() const
{
    QList<Job> jobs;
    const QByteArray socket = SocketPath().toLocal8Bit();
    http_t* http = httpConnect2(socket.constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http)
        return jobs;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    // A URI without a queue name asks for the jobs of all queues.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    // By default finished jobs would be left out, and a job sent to /dev/null is finished very
    // soon.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-id", "job-name", "copies", "job-printer-uri", "media"};
    // The count has to match the number of names in wanted.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 5, nullptr, wanted);
    // cupsDoRequest frees the request; the response is ours to delete.
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (response) {
        Job job;
        // Closes the job gathered so far and starts a blank one, so no value carries over to the
        // next. A group without a job id is dropped. Job 7 gets the document path d00007-001, the
        // scheduler's name for a job's first document.
        auto flush = [&] {
            if (job.Id > 0) {
                job.DocumentPath = QDir(SpoolDir()).filePath(QStringLiteral("d%1-001").arg(job.Id, 5, 10, QLatin1Char('0')));
                jobs.append(job);
            }
            job = Job();
        };
        for (ipp_attribute_t* attr = ippFirstAttribute(response); attr; attr = ippNextAttribute(response)) {
            const char* name = ippGetName(attr);
            if (!name) { // group separator between jobs
                flush();
                continue;
            }
            if (ippGetGroupTag(attr) != IPP_TAG_JOB)
                continue;
            const QByteArray key(name);
            if (key == "job-id") {
                job.Id = ippGetInteger(attr, 0);
            } else if (key == "job-name") {
                job.Name = QString::fromUtf8(ippGetString(attr, 0, nullptr));
            } else if (key == "copies") {
                job.Copies = ippGetInteger(attr, 0);
            } else if (key == "media") {
                job.Media = QString::fromUtf8(ippGetString(attr, 0, nullptr));
            } else if (key == "job-printer-uri") {
                const QString uri = QString::fromUtf8(ippGetString(attr, 0, nullptr));
                // The queue's name is the last part of the URI: one that ends in printers/Lab
                // gives "Lab".
                job.Printer = uri.section(QLatin1Char('/'), -1);
            }
        }
        // No separator follows the last job, so it is added here.
        flush();
        ippDelete(response);
    }
    httpClose(http);
    // Ids grow as jobs are submitted, so this is the order of printing calls.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.Id < b.Id; });
    return jobs;
}

// Waits for at least count jobs in all, finished and earlier ones included, and not for them to
// end. The time is checked between queries, so even a timeout of 0 asks once, and a slow answer
// can overrun it.
bool PrivateCups::WaitForJobs(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (Jobs().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// -1 when pdfinfo gave no page count, so a broken file is not mistaken for one with no pages.
int PrivateCups::PdfPageCount(const QString& path)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto match = pages.match(runTool(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF PrivateCups::PdfPageSizeMm(const QString& path, int page)
{
    static const QRegularExpression size(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const QString out = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page),
                                                             QStringLiteral("-l"), QString::number(page), path});
    const auto match = size.match(out);
    if (!match.hasMatch())
        return {};
    const double mmPerPt = 25.4 / 72.0;
    return {match.captured(1).toDouble() * mmPerPt, match.captured(2).toDouble() * mmPerPt};
}

// A page of 0 or less reads the whole document. The final dash sends the text to standard output,
// where runTool picks it up.
QString PrivateCups::PdfText(const QString& path, int page)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args);
}

// Positions are the top left corner of each word's box, in millimetres from the page's left and
// top. PdfTextOrigins measures from the bottom instead, so the two cannot be compared directly.
QList<PrivateCups::PdfWord> PrivateCups::PdfWords(const QString& path)
{
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfWord> words;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // The page tags come in order with the words between them, so counting them gives each word
    // its page, from 1.
    int page = 0;
    const double mmPerPt = 25.4 / 72.0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.append({page, match.captured(3), match.captured(1).toDouble() * mmPerPt,
                      match.captured(2).toDouble() * mmPerPt});
    }
    return words;
}

// Searches the file's raw bytes, so it finds text in uncompressed page contents alone. The origins
// of all pages come in one list, in file order.
QList<QPointF> PrivateCups::PdfTextOrigins(const QString& path)
{
    // "BT/F1 24 Tf x y Td(" or, for a slanted face, "... Tf 1 0 s 1 x y Tm(".
    static const QRegularExpression origin(QStringLiteral(
        R"(BT\s*/F\d+\s+[\d.]+\s+Tf\s+(?:1\s+0\s+[-\d.]+\s+1\s+)?(-?[\d.]+)\s+(-?[\d.]+)\s+T[dm])"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString content = QString::fromLatin1(file.readAll());
    QList<QPointF> origins;
    const double mmPerPt = 25.4 / 72.0;
    for (auto it = origin.globalMatch(content); it.hasNext();) {
        const auto match = it.next();
        // "BT/F1 24 Tf 72 720 Td(" gives 25.4 mm from the left and 254 mm from the bottom.
        origins.append(QPointF(match.captured(1).toDouble() * mmPerPt, match.captured(2).toDouble() * mmPerPt));
    }
    return origins;
}
