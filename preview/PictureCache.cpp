#include "preview/PictureCache.h"

namespace serve {

std::shared_ptr<const DrawnWidget> PictureCache::find(const PictureKey& key) const {
    std::lock_guard lock(mutex_);
    auto found = pictures_.find(key);
    return found == pictures_.end() ? nullptr : found->second;
}

void PictureCache::keep(const PictureKey& key, std::shared_ptr<const DrawnWidget> drawn) {
    if (!drawn) return;
    std::size_t size = drawn->bytes();
    // A picture larger than the whole cache is drawn again when asked for.
    if (size > byteLimit_) return;
    std::lock_guard lock(mutex_);
    if (auto found = pictures_.find(key); found != pictures_.end()) {
        bytes_ -= found->second->bytes();
        pictures_.erase(found);
    }
    while (!pictures_.empty() && (pictures_.size() >= countLimit_ || bytes_ + size > byteLimit_))
        dropOldest();
    bytes_ += size;
    pictures_.emplace(key, std::move(drawn));
}

// Pictures of older timelines are of no further use; the oldest generation goes first.
void PictureCache::dropOldest() {
    auto oldest = pictures_.begin();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
        if (it->first.generation < oldest->first.generation) oldest = it;
    bytes_ -= oldest->second->bytes();
    pictures_.erase(oldest);
}

void PictureCache::clear() {
    std::lock_guard lock(mutex_);
    pictures_.clear();
    bytes_ = 0;
}

std::size_t PictureCache::count() const {
    std::lock_guard lock(mutex_);
    return pictures_.size();
}

std::size_t PictureCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

} // namespace serve
