#include "core/utilities/process_memory.h"

#include <algorithm>
#include <atomic>

#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

std::atomic<bool> &settledFlag()
{
    static std::atomic<bool> flag = false;
    return flag;
}

// Blocks from this size up are mapped on their own (see settle()), and only
// their unmapping holds the other threads long enough to matter.
constexpr qsizetype largeBlock = qsizetype(32) << 20;
constexpr qsizetype step = qsizetype(4) << 20;

template <typename T>
void releaseArray(QArrayDataPointer<T> &data)
{
    // Not shared: no other holder exists, nor can one appear, so no one
    // reads the pages dropped here. A slice reaches the whole block it shares.
    if (!data.isShared() && qsizetype(data.constAllocatedCapacity() * sizeof(T)) >= largeBlock) {
        const long page = ::sysconf(_SC_PAGESIZE);
        const auto begin = reinterpret_cast<quintptr>(data.data() - data.freeSpaceAtBegin());
        const quintptr end = begin + quintptr(data.constAllocatedCapacity()) * sizeof(T);
        const quintptr from = (begin + page - 1) & ~quintptr(page - 1);
        const quintptr to = end & ~quintptr(page - 1);
        for (quintptr at = from; at < to; at += step)
            ::madvise(reinterpret_cast<void *>(at), size_t(std::min<quintptr>(step, to - at)), MADV_DONTNEED);
    }
    data = QArrayDataPointer<T>();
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
    // One heap for every thread. glibc gives threads heaps of their own, and
    // malloc_trim shrinks the end of the main one only: what the store's
    // thread and the loaders freed gathered at the ends of theirs and stayed
    // (a sales list opened for each return left its history there). The
    // threads that allocate much (the store's, a loader, the receipt's) seldom
    // do so at once, and small blocks come from each thread's own cache.
    mallopt(M_ARENA_MAX, 1);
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

void release(QByteArray &bytes)
{
    releaseArray(bytes.data_ptr());
}

void release(QString &text)
{
    releaseArray(text.data_ptr());
}

} // namespace ProcessMemory
