#include "platform/foundation/system/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

namespace {

// Gives the kernel `advice` for the pages of `pageSize` that lie wholly inside the buffer.
// Advice only: a kernel that does not know it refuses it, and nothing changes.
void adviseWholePages(void* data, std::size_t bytes, std::uintptr_t pageSize, int advice) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (start + bytes) & ~(pageSize - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, advice);
}

} // namespace

void preferHugePages(void* data, std::size_t bytes) {
    adviseWholePages(data, bytes, std::uintptr_t(2) << 20, MADV_HUGEPAGE);
}

void populatePages(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    adviseWholePages(data, bytes, 4096, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace platform
