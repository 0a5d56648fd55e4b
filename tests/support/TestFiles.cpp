/*
 * Locates fixtures and reads files whole, with an unreadable file giving the same empty result as
 * an empty one.
 */
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

QString TestFiles::Fixture(const QString& name)
{
    // A variable set to empty still overrides the build-time folder.
    const QString dir = qEnvironmentVariable("ZIFFERON_FIXTURES_DIR", QStringLiteral(ZIFFERON_FIXTURES_DIR));
    return QDir(dir).filePath(name);
}

QByteArray TestFiles::ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
