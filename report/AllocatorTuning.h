#pragma once

// Keeps freed memory in the process instead of handing it back to the
// system at once. Qt's PDF writer sets up and tears down compression for
// every page; with glibc's default thresholds each page then grows and
// shrinks the heap, which doubles the time of a long run. Call once at
// start-up, before any thread starts.
void RaiseAllocatorThresholds();
