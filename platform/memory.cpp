#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepFreedMemory() {
#if defined(__GLIBC__)
    // Blocks up to 32 MB (the most the allocator takes from its heap) come from the heap, and
    // up to 512 MB of it may lie free before any is given back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}
