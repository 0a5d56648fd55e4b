#include "layout_files/LayoutFile.h"

#include "model/Exceptions.h"
#include "layout_files/LayoutReader.h"
#include "layout_files/LayoutWriter.h"
#include "layout_files/NativeFileName.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Worked out on the text: QFileInfo would take the name through UTF-8 and
// lose the bytes of a name that is not.
QString fullName(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Exclusive access among the program's instances for as long as the file is
// open.
bool lockExclusively(QFile& file)
{
    return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

// Only a regular file is a layout. Opened without blocking, so a FIFO does
// not wait for a writer, and checked once open, so a device with endless
// contents is never read.
int openRegularFile(const QString& path)
{
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A shared hold, waiting up to a second and a half for an exclusive one (a
// save in progress) to go.
bool lockShared(QFile& file)
{
    QDeadlineTimer deadline(1500);
    for (;;) {
        if (::flock(file.handle(), LOCK_SH | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

} // namespace

PageLayout LoadLayoutFile(const QString& path, LayoutFileLock lock)
{
    const auto cannotOpen
        = [&path] { return EFOpenError(QStringLiteral("Cannot open file %1").arg(fullName(path))); };
    QByteArray text;
    {
        const int fd = openRegularFile(path);
        if (fd < 0)
            throw cannotOpen();
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw cannotOpen();
        }
        if (!(lock == LayoutFileLock::Shared ? lockShared(file) : lockExclusively(file)))
            throw cannotOpen();
        text = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw cannotOpen();
    } // closed before the text is read, so an error leaves no file open
    return ReadLayout(text);
}

void SaveLayoutFile(const QString& path, const PageLayout& layout)
{
    const QString name = fullName(path);
    const auto cannotCreate
        = [&name] { return EFCreateError(QStringLiteral("Cannot create file %1").arg(name)); };
    const QByteArray text = WriteLayout(layout);

    // Hold the existing file while it is being replaced; a file another
    // instance holds, or one we may not write, is left alone.
    QFile existing(name);
    if (existing.exists()) {
        if (!QFileInfo(name).isWritable() || !existing.open(QIODevice::ReadOnly)
            || !lockExclusively(existing))
            throw cannotCreate();
    }

    QSaveFile file(name);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotCreate();
    if (file.write(text) != text.size() || !file.flush()) {
        file.cancelWriting();
        throw cannotCreate();
    }
    if (!file.commit())
        throw cannotCreate();
}
