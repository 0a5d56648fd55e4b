#pragma once

#include "model/PageLayout.h"

#include <QString>

// Reading and writing layout files. A file is held with an advisory lock
// (flock) while it is read or replaced, which other instances respect.
//
// The window reads exclusively and at once. Readers that only look at a file
// (the batch tool's) share it with each other, and wait a moment for a
// writer's lock to go before they give up.
enum class LayoutFileLock { Exclusive, Shared };

// Load fails with EFOpenError "Cannot open file <absolute name>" when the file
// cannot be opened or is locked; the reader's errors pass through.
PageLayout LoadLayoutFile(const QString& path, LayoutFileLock lock = LayoutFileLock::Exclusive);

// Writes the text to a new file beside the target and moves it over the
// target only once complete, so a failed save leaves the old file as it was
// and nothing else behind. Fails with EFCreateError "Cannot create file
// <absolute name>".
void SaveLayoutFile(const QString& path, const PageLayout& layout);
