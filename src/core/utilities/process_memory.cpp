#include "core/utilities/process_memory.h"

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

std::atomic<bool> &settledFlag()
{
    static std::atomic<bool> flag = false;
    return flag;
}

} // namespace

namespace ProcessMemory {

bool settle()
{
#ifdef __GLIBC__
    bool expected = false;
    if (!settledFlag().compare_exchange_strong(expected, true))
        return false;
    // Fixed thresholds. glibc's own ones move up with the largest block freed
    // and from then on keep whatever the heaps free; these keep it only while
    // a job runs: blocks up to 32 MiB (a PDF writer's buffers, taken and
    // given back page after page) come from the heaps, whose freed ends stay
    // until 64 MiB of them are free, so a long document does not fault its
    // pages in again for each page. giveBack() after the job returns them.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
#else
    return false;
#endif
}

bool settled()
{
    return settledFlag();
}

void giveBack()
{
#ifdef __GLIBC__
    if (settledFlag())
        malloc_trim(0);
#endif
}

} // namespace ProcessMemory
