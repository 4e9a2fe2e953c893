#include "preview/RecentStrips.h"

namespace serve {

std::string RecentStrips::get(const Key& key, const std::function<std::string()>& draw) {
    std::promise<std::string> promise;
    std::shared_future<std::string> pending;
    {
        std::unique_lock lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->first == key) {
                kept_.splice(kept_.begin(), kept_, it);
                return it->second;
            }
        }
        auto found = drawing_.find(key);
        if (found != drawing_.end()) {
            pending = found->second;
        } else {
            drawing_.emplace(key, promise.get_future().share());
        }
    }
    if (pending.valid()) return pending.get();
    std::string png;
    try {
        png = drawInTurn(draw);
    } catch (...) {
        promise.set_exception(std::current_exception());
        std::lock_guard lock(mutex_);
        drawing_.erase(key);
        throw;
    }
    promise.set_value(png);
    keep(key, png);
    return png;
}

std::string RecentStrips::drawInTurn(const std::function<std::string()>& draw) {
    {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [this] { return drawers_ > 0; });
        --drawers_;
    }
    struct GiveBack {
        RecentStrips& strips;
        ~GiveBack() {
            {
                std::lock_guard lock(strips.mutex_);
                ++strips.drawers_;
            }
            strips.turn_.notify_one();
        }
    } giveBack{*this};
    return draw();
}

void RecentStrips::clear() {
    std::lock_guard lock(mutex_);
    kept_.clear();
    bytes_ = 0;
}

void RecentStrips::keep(const Key& key, const std::string& png) {
    std::lock_guard lock(mutex_);
    drawing_.erase(key);
    if (png.size() > byteLimit_) return;
    kept_.emplace_front(key, png);
    bytes_ += png.size();
    while (bytes_ > byteLimit_ || kept_.size() > countLimit_) {
        bytes_ -= kept_.back().second.size();
        kept_.pop_back();
    }
}

} // namespace serve
