#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>

namespace preview {

// The memory the preview server lets itself grow to. Costly requests ask first and are refused
// while the process's resident memory is past the budget, so that a burst of them waits rather
// than grows the process until the system kills it. Memory the allocator holds but no longer uses
// is handed back to the system before a refusal and after a peak, so that a past burst does not
// hold the figure up.
class MemoryBudget {
public:
    static constexpr std::size_t defaultBytes = std::size_t(1) << 30;

    explicit MemoryBudget(std::size_t bytes = defaultBytes) : bytes_(bytes) {}

    std::size_t bytes() const { return bytes_; }
    // True when the process is past its budget even after handing back what it does not use.
    bool exceeded();
    // Hands back unused memory when the process has grown well past where it last stood; cheap
    // to call often (from an idle moment of the server).
    void settle();
    // Hands back unused memory now (at most once a second), after the caches let go.
    void release() { trim(residentBytes()); }

    // The process's resident memory, in bytes.
    static std::size_t residentBytes();

private:
    // Gives the allocator's free memory back, at most once a second.
    std::size_t trim(std::size_t resident);

    const std::size_t bytes_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point lastTrim_{};
    std::size_t settledAt_ = 0; // resident bytes after the last trim
};

} // namespace preview
