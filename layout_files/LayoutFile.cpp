#include "layout_files/LayoutFile.h"

#include "editor/Exceptions.h"
#include "layout_files/LayoutReader.h"
#include "layout_files/LayoutWriter.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <cerrno>
#include <sys/file.h>

namespace {

QString fullName(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Exclusive access among the program's instances for as long as the file is
// open.
bool lockExclusively(QFile& file)
{
    return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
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
    QByteArray text;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)
            || !(lock == LayoutFileLock::Shared ? lockShared(file) : lockExclusively(file)))
            throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fullName(path)));
        text = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fullName(path)));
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
