#include "layout_files/OutputFile.h"

#include "layout_files/NativeFileName.h"

#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kRandomLetters = 6;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Our new files beside target are hidden and say whose they are, so that a
// leftover can never be mistaken for a file of the user's:
// .name.zifferon-XXXXXX.
QByteArray leftoverPrefix(const QByteArray& target)
{
    return '.' + baseOf(target) + ".zifferon-";
}

// A name beside the target that nothing has yet.
QByteArray nameBeside(const QByteArray& target)
{
    QByteArray name = folderOf(target) + '/' + leftoverPrefix(target);
    for (int i = 0; i < kRandomLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name;
}

bool isLeftoverOf(const QByteArray& entry, const QByteArray& prefix)
{
    if (entry.size() != prefix.size() + kRandomLetters || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        if (!std::strchr(kLetters, entry[i]) || entry[i] == 0)
            return false;
    }
    return true;
}

} // namespace

OutputFile::OutputFile(const QString& path)
    : m_path(EncodeFileName(path))
{
}

OutputFile::~OutputFile()
{
    Cancel();
}

bool OutputFile::fail()
{
    m_error = qt_error_string(errno);
    return false;
}

// The reason is errno's, whatever dropping the file does to it.
bool OutputFile::failAndDrop()
{
    const int error = errno;
    Cancel();
    errno = error;
    return fail();
}

bool OutputFile::Open()
{
    struct stat info
    {
    };
    if (::stat(m_path.constData(), &info) != 0) {
        if (errno != ENOENT)
            return fail();
        return openBeside(m_path, Kept {});
    }
    if (!S_ISREG(info.st_mode))
        return openDirect();
    // Replacing a file is writing it: one we may not write stays as it is.
    if (::access(m_path.constData(), W_OK) != 0)
        return fail();
    // The link's target is replaced, not the link.
    char resolved[PATH_MAX];
    if (::realpath(m_path.constData(), resolved) == nullptr)
        return fail();
    return openBeside(
        QByteArray(resolved), Kept { int(info.st_mode & 07777), info.st_uid, info.st_gid });
}

bool OutputFile::openDirect()
{
    // O_NONBLOCK: a FIFO without a reader refuses instead of blocking here.
    m_fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0)
        return fail();
    struct stat info
    {
    };
    if (::fstat(m_fd, &info) != 0 || S_ISREG(info.st_mode)) {
        // A regular file that took the name meanwhile is no place to write
        // over in place.
        if (S_ISREG(info.st_mode))
            errno = EBUSY;
        return failAndDrop();
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failAndDrop();
    return openDevice();
}

bool OutputFile::openBeside(const QByteArray& target, const Kept& kept)
{
    m_target = target;
    const QByteArray folder = folderOf(target);
    // Opened before anything is written: a folder that cannot be synced
    // fails the save while the old file is still there.
    m_folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return failAndDrop();
    if (!openUnnamed(folder) && !openNamed(target))
        return false;
    return keep(kept) && openDevice();
}

// A file without a name in the target's folder: a kill before Commit leaves
// nothing behind. Not every file system has them.
bool OutputFile::openUnnamed(const QByteArray& folder)
{
#ifdef O_TMPFILE
    // It takes its name through /proc in Commit.
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_unnamed = m_fd >= 0;
    return m_unnamed;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

bool OutputFile::openNamed(const QByteArray& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = nameBeside(target);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST)
            return fail();
    }
    return fail();
}

bool OutputFile::keep(const Kept& kept)
{
    if (kept.mode < 0)
        return true;
    // The owner and group first: a change of owner clears the set-id bits.
    // Only the superuser may give a file away; anyone may keep the group of
    // the old file when they belong to it.
    if ((kept.owner != ::geteuid() || kept.group != ::getegid())
        && ::fchown(m_fd, kept.owner, kept.group) != 0
        && ::fchown(m_fd, uid_t(-1), kept.group) != 0) {
        // Neither: the new file is the writer's, as any new file would be.
    }
    if (::fchmod(m_fd, mode_t(kept.mode)) != 0)
        return failAndDrop();
    return true;
}

bool OutputFile::openDevice()
{
    if (m_file.open(
            m_fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return true;
    m_error = m_file.errorString();
    Cancel();
    return false;
}

bool OutputFile::Write(const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail();
        }
        next += written;
        left -= written;
    }
    return true;
}

void OutputFile::close()
{
    m_file.close();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

// Gives the unnamed file a name beside the target, which the rename then
// moves over it: the file never shows under its temporary name for longer
// than the two calls.
bool OutputFile::linkBeside(QByteArray* name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = nameBeside(m_target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name->constData(), AT_SYMLINK_FOLLOW)
            == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool OutputFile::Commit()
{
    m_file.close();
    if (m_target.isEmpty()) {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || fail();
    }
    // On disk before it takes the name, so a crash leaves the old file or
    // the whole new one. Some file systems cannot sync at all; that is no
    // failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failAndDrop();
    if (m_unnamed) {
        QByteArray name;
        if (!linkBeside(&name))
            return failAndDrop();
        m_temporary = name;
    }
    // The rename follows the link at once: only a kill between the two
    // leaves the new file under its temporary name (see RemoveLeftovers).
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return failAndDrop();
    m_temporary.clear();
    m_target.clear();
    // The new name is an entry of the folder: until the folder is on disk,
    // a power cut may bring the old file back after the save was reported
    // done. Failing here leaves the new file in place, but unsure.
    if (::fsync(m_folderFd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failAndDrop();
    // The bytes are on disk and in place; a local file's close has nothing
    // left to report.
    close();
    return true;
}

void OutputFile::RemoveLeftovers(const QString& path)
{
    char resolved[PATH_MAX];
    if (::realpath(EncodeFileName(path).constData(), resolved) == nullptr)
        return;
    const QByteArray target(resolved);
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = leftoverPrefix(target);
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        struct stat info
        {
        };
        if (isLeftoverOf(name, prefix)
            && ::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(listing);
}

void OutputFile::Cancel()
{
    close();
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    m_target.clear();
    m_unnamed = false;
}
