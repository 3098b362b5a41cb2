#include "platform/MemoryReuse.h"

#include <cstdlib> // names the C library in use

#include <cstdint>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap and go back to it, not to the
    // system; the heap gives back only what it holds free above 64 MiB.
    // glibc moves its thresholds towards these by itself, but only after the
    // first large block freed, and from then on with the size of that block.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

#if defined(__linux__)
namespace {

// The whole pages of size `page` inside [start, start + bytes).
std::pair<std::uintptr_t, std::uintptr_t> pagesWithin(std::uintptr_t start, std::size_t bytes, std::uintptr_t page)
{
    return {(start + page - 1) & ~(page - 1), (start + bytes) & ~(page - 1)};
}

} // namespace
#endif

void prepareForWriting(const void *data, std::size_t bytes)
{
#if defined(__linux__)
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Only advice: where the system says no, the pages come small, and one
    // by one at their first write, as ever.
#if defined(MADV_HUGEPAGE)
    if (const auto [from, to] = pagesWithin(start, bytes, std::uintptr_t(2) << 20); to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    if (const auto [from, to] = pagesWithin(start, bytes, 4096); to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#endif
#else
    (void)data;
    (void)bytes;
#endif
}
