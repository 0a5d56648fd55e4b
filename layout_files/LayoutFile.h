#pragma once

#include "model/PageLayout.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Reading and writing layout files. A file is held with an advisory lock
// (flock) while it is read or replaced, which other instances respect. A save
// replaces the file by a rename, which the lock does not survive: whoever
// holds a file checks that its name still leads to the file it locked, and
// takes the new one if not.
//
// The window reads exclusively and at once. Readers that only look at a file
// (the batch tool's) share it with each other, and wait a moment for a
// writer's lock to go before they give up; so does a save.
enum class LayoutFileLock { Exclusive, Shared };

// Load fails with EFOpenError "Cannot open file <absolute name>" when the file
// cannot be opened or is locked; the reader's errors pass through. text, when
// given, gets the bytes read.
PageLayout LoadLayoutFile(const QString& path, LayoutFileLock lock = LayoutFileLock::Exclusive,
    QByteArray* text = nullptr);

// The bytes of the regular file at path, read as a reader shares it; none
// when there is no such file or it cannot be read now.
std::optional<QByteArray> ReadLayoutFileBytes(const QString& path);

// Writes through OutputFile: a regular file is replaced only once the new
// text is complete, so a failed save leaves the old file as it was and
// nothing else behind; a device or a FIFO is written as it is. Fails with
// ESaveError "Cannot create file <absolute name>" and the reason.
void SaveLayoutFile(const QString& path, const PageLayout& layout);

// The text saved only while the regular file at path holds expected: a file
// that holds anything else is left alone, its bytes go to found and the
// answer is false. No expectation, no file, or a file that is no regular one
// is written as SaveLayoutFile writes.
bool SaveLayoutTextOver(const QString& path, const QByteArray& text,
    const std::optional<QByteArray>& expected, QByteArray* found);

// Reads the layout at path, has change turn its text into the new one and
// saves that, to output or, when output is empty or the same file, in place.
// In place, the file is held alone from before the read until the new text
// has taken its name, so runs at once on one file apply one after another.
// A file that cannot be held or read fails as Load does.
void UpdateLayoutFile(const QString& path, const QString& output,
    const std::function<QByteArray(const QByteArray& text)>& change);
