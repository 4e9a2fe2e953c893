#include "preview/MemoryBudget.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace preview {
namespace {

constexpr std::chrono::seconds trimPause{1};
// Growth past the last settled figure that is worth a trim: the allocator's own slack is less.
constexpr std::size_t worthTrimming = std::size_t(16) << 20;

} // namespace

std::size_t MemoryBudget::residentBytes() {
    // The second field of statm is the resident set, in pages.
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

std::size_t MemoryBudget::trim(std::size_t resident) {
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    if (now - lastTrim_ < trimPause) return resident;
    lastTrim_ = now;
    ::malloc_trim(0);
    settledAt_ = residentBytes();
    return settledAt_;
}

bool MemoryBudget::exceeded() {
    std::size_t resident = residentBytes();
    if (resident <= bytes_) return false;
    return trim(resident) > bytes_;
}

void MemoryBudget::settle() {
    std::size_t resident = residentBytes();
    std::size_t settled;
    {
        std::lock_guard lock(mutex_);
        settled = settledAt_;
    }
    if (resident > settled + worthTrimming) trim(resident);
}

} // namespace preview
