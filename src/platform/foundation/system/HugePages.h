#pragma once
#include <cstddef>

namespace platform {

// Buffers at least this large are worth backing with huge pages.
inline constexpr std::size_t hugePageWorthy = std::size_t(32) << 20;

// Asks the kernel to back the 2 MiB pages that lie wholly inside [data, data + bytes) with huge
// pages where it can (transparent huge pages, in the "madvise" mode or "always"): a buffer of many
// megabytes then costs a page fault per 2 MiB instead of one per 4 KiB, which is most of the time
// spent filling it. Only pages the buffer's owner writes become resident, as before. Does nothing
// where the kernel does not offer them.
void preferHugePages(void* data, std::size_t bytes);

// Brings in the pages that lie wholly inside [data, data + bytes) at once, for a buffer that is
// about to be written whole: one call in place of a page fault per 4 KiB. Does nothing where the
// kernel cannot (before Linux 5.14); the pages then come in as they are written.
void populatePages(void* data, std::size_t bytes);

} // namespace platform
