#pragma once

#include <QByteArray>
#include <QString>

// Fixture files and whole-file reads, shared by the tests.
class TestFiles
{
public:
    // A file of the fixture folder: the one ctest names in the environment,
    // else the one configured at build time.
    static QString Fixture(const QString& name);
    // The file's bytes; empty when it cannot be read.
    static QByteArray ReadAll(const QString& path);
    static QByteArray FixtureBytes(const QString& name) { return ReadAll(Fixture(name)); }
};
