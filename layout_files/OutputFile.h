#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/types.h>

// The one way the program writes a file it was given a name for (an export,
// a layout), named as bytes (see NativeFileName.h).
//
// A regular file, or a name nothing has yet, is replaced atomically: the bytes
// go to a new file beside it, which takes the name only in Commit, so a
// failure or a kill leaves the old file as it was and, but for the narrow
// moment RemoveLeftovers speaks of, nothing else behind. Commit syncs the new
// file before the rename and the folder after it: once it returns true, a
// power cut cannot bring the old file back. A folder that cannot be opened
// to sync it fails Open. The
// new file keeps the old one's permissions, and its owner and group where the
// process may give them; a symbolic link stays and its target is replaced.
//
// Anything else that exists (a device, a FIFO) is written directly and never
// replaced: /dev/null takes the bytes, a FIFO's reader gets them. A FIFO with
// no reader fails at once instead of waiting for one.
class OutputFile
{
public:
    explicit OutputFile(const QString& path);
    ~OutputFile(); // an uncommitted new file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with ErrorString(), the system's reason.
    bool Open();
    // Unbuffered: a write error shows in the write that meets it.
    QIODevice* Device() { return &m_file; }
    // All the bytes, or false with ErrorString(): QFile loses the reason of
    // a write that fails after a short one.
    bool Write(const QByteArray& bytes);
    // Makes the written bytes the file; false with ErrorString().
    bool Commit();
    // Drops what was written; the old file stays.
    void Cancel();

    const QString& ErrorString() const { return m_error; }

    // A kill in the moment between a new file's taking its temporary name
    // and its final one leaves it beside path. Only a writer that holds
    // path's lock may remove them, knowing no other is in that moment.
    static void RemoveLeftovers(const QString& path);

private:
    struct Kept
    {
        int mode = -1; // -1: a new name, the process's defaults
        uid_t owner = 0;
        gid_t group = 0;
    };

    bool openDirect();
    bool openBeside(const QByteArray& target, const Kept& kept);
    bool openUnnamed(const QByteArray& folder);
    bool openNamed(const QByteArray& target);
    bool keep(const Kept& kept);
    bool openDevice();
    bool linkBeside(QByteArray* name);
    bool fail();
    bool failAndDrop();
    void close();

    QByteArray m_path;
    QByteArray m_target; // what the new file replaces; empty when written directly
    QByteArray m_temporary; // the new file's name while it has one
    bool m_unnamed = false; // the new file has no name until Commit
    int m_fd = -1;
    int m_folderFd = -1; // the target's folder, synced after the rename
    QFile m_file;
    QString m_error;
};
