#include "report/AllocatorTuning.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

void RaiseAllocatorThresholds()
{
#ifdef __GLIBC__
    // Up to this much stays with the process between pages and runs.
    constexpr int kRetained = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kRetained);
    mallopt(M_MMAP_THRESHOLD, kRetained);
#endif
}
