/*
 * Hands strip lookups to the bounded cache and, on a miss, lets draw run only after it has taken
 * one of the limited drawing turns.
 */
#include "preview/RecentStrips.h"

namespace preview {

std::string RecentStrips::get(const Key& key, const std::function<std::string()>& draw) {
    return kept_.get(key, [&] { return drawInTurn(draw); });
}

std::string RecentStrips::drawInTurn(const std::function<std::string()>& draw) {
    {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [this] { return drawers_ > 0; });
        --drawers_;
    }
    // Gives the turn back and wakes one waiter even if draw throws, so a failing drawing never
    // uses a turn up.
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
    kept_.clear();
}

} // namespace preview
