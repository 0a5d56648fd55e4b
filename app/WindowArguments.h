#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The window program's command line: Qt's own options, which go on to the
// application object, at most one layout file, and the program's --help and
// --version. Read before the application object exists, so that help,
// version and mistakes are answered without a display.
struct WindowArguments
{
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    // The program's name and Qt's options with their values, as given: the
    // argument vector the application object gets.
    std::vector<char*> qtArguments;
    // The layout to open, as the system's bytes.
    std::optional<QByteArray> file;
    // For UsageError: what is wrong, one line.
    QString problem;

    static WindowArguments Parse(int argc, char* argv[]);
    static QString Usage();
    // The line a usage error gets on standard error.
    QString UsageErrorLine() const;
};
