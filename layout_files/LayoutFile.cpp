#include "layout_files/LayoutFile.h"

#include "model/Exceptions.h"
#include "layout_files/LayoutReader.h"
#include "layout_files/LayoutWriter.h"
#include "layout_files/NativeFileName.h"
#include "layout_files/OutputFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a reader or a save waits for another writer's lock to go.
constexpr int kWaitForWriterMs = 1500;

// Worked out on the text: QFileInfo would take the name through UTF-8 and
// lose the bytes of a name that is not.
QString fullName(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

EFOpenError cannotOpen(const QString& path)
{
    return EFOpenError(QStringLiteral("Cannot open file %1").arg(fullName(path)));
}

ESaveError cannotCreate(const QString& path, const QString& reason)
{
    return ESaveError(QStringLiteral("Cannot create file %1").arg(fullName(path)), reason);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Hold { Held, Missing, NotRegular, Busy, Failed };

// The regular file at name, open and locked (LOCK_SH or LOCK_EX). The lock
// is waited for until the deadline. Only a regular file is opened: stat
// first, so a FIFO or a device is never opened at all, and fstat once open,
// for a name that changed hands meanwhile. Once locked, the name must still
// lead to the locked file; a save that replaced it meanwhile sends us to the
// new one. errno says why for Failed.
Hold holdFile(const QByteArray& name, int operation, QDeadlineTimer deadline, int* fd)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        struct stat byName
        {
        };
        if (::stat(name.constData(), &byName) != 0)
            return errno == ENOENT ? Hold::Missing : Hold::Failed;
        if (!S_ISREG(byName.st_mode))
            return Hold::NotRegular;
        const int held = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (held < 0) {
            if (errno == ENOENT)
                continue;
            return Hold::Failed;
        }
        struct stat opened
        {
        };
        if (::fstat(held, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(held);
            continue;
        }
        while (::flock(held, operation | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || deadline.hasExpired()) {
                ::close(held);
                return Hold::Busy;
            }
            QThread::msleep(10);
        }
        struct stat now
        {
        };
        if (::stat(name.constData(), &now) == 0 && sameFile(now, opened)) {
            *fd = held;
            return Hold::Held;
        }
        ::close(held);
    }
    return Hold::Busy;
}

// Closes the descriptor on leaving, which lets the lock go.
class HeldFile
{
public:
    HeldFile() = default;
    ~HeldFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool ReadAll(QByteArray* text) const
    {
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return false;
        *text = file.readAll();
        return file.error() == QFileDevice::NoError;
    }

    int fd = -1;
};

QDeadlineTimer waitFor(LayoutFileLock lock)
{
    return QDeadlineTimer(lock == LayoutFileLock::Shared ? kWaitForWriterMs : 0);
}

void writeText(const QString& path, const QByteArray& text)
{
    OutputFile file(path);
    if (!file.Open())
        throw cannotCreate(path, file.ErrorString());
    if (!file.Write(text)) {
        const QString reason = file.ErrorString();
        file.Cancel();
        throw cannotCreate(path, reason);
    }
    if (!file.Commit())
        throw cannotCreate(path, file.ErrorString());
}

// Saves text to path with the file held alone, so no reader sees it half
// replaced and no other save runs at once. decide gets the bytes of the file
// to be replaced (none: nothing to read) and may keep the file as it is.
bool saveHeld(const QString& path, const QByteArray& text,
    const std::function<bool(const QByteArray* current)>& decide)
{
    const QByteArray name = EncodeFileName(path);
    HeldFile held;
    switch (holdFile(name, LOCK_EX, QDeadlineTimer(kWaitForWriterMs), &held.fd)) {
    case Hold::Held: {
        QByteArray current;
        if (!held.ReadAll(&current))
            throw cannotCreate(path, qt_error_string(errno));
        if (!decide(&current))
            return false;
        OutputFile::RemoveLeftovers(path);
        break;
    }
    case Hold::Busy:
        throw cannotCreate(path, QStringLiteral("Locked by another program"));
    case Hold::Failed:
        throw cannotCreate(path, qt_error_string(errno));
    case Hold::Missing:
    case Hold::NotRegular:
        if (!decide(nullptr))
            return false;
        break;
    }
    writeText(path, text);
    return true;
}

bool replaceAnything(const QByteArray*)
{
    return true;
}

QByteArray readBytes(const QString& path, LayoutFileLock lock)
{
    HeldFile held;
    QByteArray bytes;
    const int operation = lock == LayoutFileLock::Shared ? LOCK_SH : LOCK_EX;
    if (holdFile(EncodeFileName(path), operation, waitFor(lock), &held.fd) != Hold::Held
        || !held.ReadAll(&bytes))
        throw cannotOpen(path);
    return bytes;
}

} // namespace

PageLayout LoadLayoutFile(const QString& path, LayoutFileLock lock, QByteArray* text)
{
    // The file is closed before the text is read, so an error leaves no file
    // open.
    const QByteArray bytes = readBytes(path, lock);
    if (text)
        *text = bytes;
    return ReadLayout(bytes);
}

std::optional<QByteArray> ReadLayoutFileBytes(const QString& path)
{
    HeldFile held;
    QByteArray bytes;
    if (holdFile(EncodeFileName(path), LOCK_SH, QDeadlineTimer(kWaitForWriterMs), &held.fd)
            != Hold::Held
        || !held.ReadAll(&bytes))
        return std::nullopt;
    return bytes;
}

void SaveLayoutFile(const QString& path, const PageLayout& layout)
{
    saveHeld(path, WriteLayout(layout), replaceAnything);
}

bool SaveLayoutTextOver(const QString& path, const QByteArray& text,
    const std::optional<QByteArray>& expected, QByteArray* found)
{
    return saveHeld(path, text, [&](const QByteArray* current) {
        if (!expected || !current || *current == *expected)
            return true;
        *found = *current;
        return false;
    });
}

void UpdateLayoutFile(const QString& path, const QString& output,
    const std::function<QByteArray(const QByteArray& text)>& change)
{
    const QByteArray name = EncodeFileName(path);
    struct stat source
    {
    };
    struct stat target
    {
    };
    const bool inPlace = output.isEmpty()
        || (::stat(name.constData(), &source) == 0
            && ::stat(EncodeFileName(output).constData(), &target) == 0
            && sameFile(source, target));
    if (!inPlace) {
        saveHeld(output, change(readBytes(path, LayoutFileLock::Shared)), replaceAnything);
        return;
    }
    HeldFile held;
    QByteArray text;
    if (holdFile(name, LOCK_EX, QDeadlineTimer(kWaitForWriterMs), &held.fd) != Hold::Held
        || !held.ReadAll(&text))
        throw cannotOpen(path);
    // The new text takes the name while the old file is still held.
    OutputFile::RemoveLeftovers(path);
    writeText(output.isEmpty() ? path : output, change(text));
}
