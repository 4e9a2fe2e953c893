/*
 * Keeps one version counter under a mutex: publish and close change state under the lock, then
 * wake every waiter outside it.
 */
#include "preview/ChangeFeed.h"

namespace preview {

std::uint64_t ChangeFeed::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

void ChangeFeed::publish() {
    {
        std::lock_guard lock(mutex_);
        ++version_;
    }
    changed_.notify_all();
}

std::uint64_t ChangeFeed::waitPast(std::uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate also absorbs spurious wakeups; on timeout the current version comes back
    // unchanged, so callers compare it with `seen`.
    changed_.wait_for(lock, timeout, [&] { return closed_ || version_ != seen; });
    return version_;
}

void ChangeFeed::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool ChangeFeed::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

} // namespace preview
