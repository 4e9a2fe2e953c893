#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Which kept value a full cache lets go of first.
enum class Eviction {
    firstKept,         // the one kept longest ago: a lookup does not hold a value longer
    leastRecentlyUsed, // the one found or kept longest ago
    byOrder,           // the first in the cache's order of keys (say, the oldest generation)
};

// A cache of values by key, bounded by a count and by bytes, so that what it holds cannot grow
// with the number of requests. Keys need only ==. Safe to use from several threads; values are
// handed out as copies (make them shared pointers where copying costs).
template <class Key, class Value> class BoundedCache {
public:
    struct Bounds {
        std::size_t count = std::numeric_limits<std::size_t>::max();
        std::size_t bytes = std::numeric_limits<std::size_t>::max();
    };
    // The bytes a value holds, for the bound of bytes.
    using Size = std::function<std::size_t(const Value&)>;
    // With Eviction::byOrder: whether `a` goes before `b`.
    using GoesFirst = std::function<bool(const Key& a, const Key& b)>;

    BoundedCache(Bounds bounds, Eviction eviction, Size size = {}, GoesFirst goesFirst = {})
        : bounds_(bounds), eviction_(eviction), size_(std::move(size)),
          goesFirst_(std::move(goesFirst)) {}

    std::optional<Value> find(const Key& key) const {
        std::lock_guard lock(mutex_);
        auto found = locate(key);
        if (found == kept_.end()) return std::nullopt;
        used(found);
        return found->value;
    }

    // Keeps the value (in place of one kept for the key), letting others go until the bounds
    // hold with it. A value larger than the whole bound of bytes is not kept.
    void keep(Key key, Value value) {
        std::lock_guard lock(mutex_);
        keepLocked(std::move(key), std::move(value));
    }

    // The value kept for the key; else the one another caller is making for it now, once made;
    // else `make()`'s, kept. A make that throws keeps nothing: its callers get the exception
    // and the next caller makes afresh.
    template <class Make> Value get(const Key& key, Make&& make) {
        std::promise<Value> promise;
        std::shared_future<Value> pending;
        {
            std::lock_guard lock(mutex_);
            if (auto found = locate(key); found != kept_.end()) {
                used(found);
                return found->value;
            }
            for (auto& [making, value] : making_)
                if (making == key) pending = value;
            if (!pending.valid()) making_.emplace_back(key, promise.get_future().share());
        }
        if (pending.valid()) return pending.get();
        try {
            Value value = std::forward<Make>(make)();
            std::lock_guard lock(mutex_);
            stopMaking(key);
            keepLocked(key, value);
            promise.set_value(value);
            return value;
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                stopMaking(key);
            }
            promise.set_exception(std::current_exception());
            throw;
        }
    }

    // Lets go of every kept value for which `drop(key)` holds.
    template <class Drop> void dropIf(Drop drop) {
        std::lock_guard lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (drop(it->key)) {
                bytes_ -= it->bytes;
                it = kept_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Lets go of every kept value; values being made are not disturbed.
    void clear() {
        std::lock_guard lock(mutex_);
        kept_.clear();
        bytes_ = 0;
    }

    // The keys kept, the next to go first (for Eviction::byOrder: in the order they were kept).
    std::vector<Key> keys() const {
        std::lock_guard lock(mutex_);
        std::vector<Key> keys;
        keys.reserve(kept_.size());
        for (const Kept& kept : kept_)
            keys.push_back(kept.key);
        return keys;
    }

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return kept_.size();
    }

    std::size_t bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

private:
    struct Kept {
        Key key;
        Value value;
        std::size_t bytes;
    };
    using Iterator = typename std::list<Kept>::iterator;

    Iterator locate(const Key& key) const {
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->key == key) return it;
        return kept_.end();
    }

    void used(Iterator it) const {
        if (eviction_ == Eviction::leastRecentlyUsed) kept_.splice(kept_.end(), kept_, it);
    }

    // The kept value to let go of next: the list runs from the next to go to the last kept.
    Iterator victim() {
        if (eviction_ != Eviction::byOrder) return kept_.begin();
        Iterator first = kept_.begin();
        for (auto it = std::next(first); it != kept_.end(); ++it)
            if (goesFirst_(it->key, first->key)) first = it;
        return first;
    }

    void keepLocked(Key key, Value value) {
        const std::size_t bytes = size_ ? size_(value) : 0;
        if (bytes > bounds_.bytes) return;
        if (auto found = locate(key); found != kept_.end()) {
            bytes_ -= found->bytes;
            kept_.erase(found);
        }
        while (!kept_.empty() &&
               (kept_.size() >= bounds_.count || bytes_ + bytes > bounds_.bytes)) {
            Iterator gone = victim();
            bytes_ -= gone->bytes;
            kept_.erase(gone);
        }
        if (bounds_.count == 0) return;
        kept_.push_back({std::move(key), std::move(value), bytes});
        bytes_ += bytes;
    }

    void stopMaking(const Key& key) {
        for (auto it = making_.begin(); it != making_.end(); ++it)
            if (it->first == key) {
                making_.erase(it);
                return;
            }
    }

    const Bounds bounds_;
    const Eviction eviction_;
    const Size size_;
    const GoesFirst goesFirst_;
    mutable std::mutex mutex_;
    // The next to go first (but for Eviction::byOrder); a lookup may reorder it.
    mutable std::list<Kept> kept_;
    std::size_t bytes_ = 0;
    std::vector<std::pair<Key, std::shared_future<Value>>> making_;
};

} // namespace platform
