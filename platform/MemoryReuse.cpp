#include "platform/MemoryReuse.h"

#include <cstdlib> // names the C library in use

#if defined(__GLIBC__)
#include <malloc.h>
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
