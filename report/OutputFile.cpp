#include "report/OutputFile.h"

#include "layout_files/NativeFileName.h"

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        return openBeside(m_path, -1);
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
    return openBeside(QByteArray(resolved), int(info.st_mode & 07777));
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

bool OutputFile::openBeside(const QByteArray& target, int keepMode)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = name;
            break;
        }
        if (errno != EEXIST)
            return fail();
    }
    if (m_fd < 0)
        return fail();
    m_target = target;
    if (keepMode >= 0 && ::fchmod(m_fd, mode_t(keepMode)) != 0)
        return failAndDrop();
    return openDevice();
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

void OutputFile::close()
{
    m_file.close();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool OutputFile::Commit()
{
    m_file.close();
    if (m_temporary.isEmpty()) {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || fail();
    }
    // On disk before it takes the name, so a crash leaves the old file or
    // the whole new one. Some file systems cannot sync at all; that is no
    // failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return failAndDrop();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temporary.constData(), m_target.constData()) != 0)
        return failAndDrop();
    m_temporary.clear();
    return true;
}

void OutputFile::Cancel()
{
    close();
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}
