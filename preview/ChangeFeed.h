#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace preview {

// The news that the desktop changed, for the page's event streams: a version number that grows
// with every change. Each stream waits for a version it has not seen and then tells its page,
// which fetches the new state once, however many changes came in between.
class ChangeFeed {
public:
    std::uint64_t version() const;
    void publish();
    // Waits until the version is not `seen`, the feed closes or `timeout` passes; returns the
    // version then.
    std::uint64_t waitPast(std::uint64_t seen, std::chrono::milliseconds timeout);
    // Wakes every waiter for good, so that the server can stop.
    void close();
    bool closed() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t version_ = 1;
    bool closed_ = false;
};

} // namespace preview
