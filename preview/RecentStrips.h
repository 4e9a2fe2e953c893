#pragma once
#include "platform/foundation/cache/BoundedCache.h"
#include "preview/MotionPictures.h"

#include <compare>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace preview {

// The transition strips the page asked for lately. A strip is the costliest answer of the server
// (a 30-frame strip of a large widget is a picture of some 14 million pixels): strips asked
// again while one is drawn wait for that drawing, strips asked again later are kept within a
// bound of bytes, and only a few are drawn at once, so that a burst of them cannot grow memory
// with the number of clients. Safe to use from several threads.
class RecentStrips {
public:
    struct Key {
        MotionPictures::Picture from, to;
        int frames = 0;
        int pixelsPerPoint = 0;
        auto operator<=>(const Key&) const = default;
    };

    // Keeps at most `count` strips of `bytes` in all (each holds its two pictures too).
    RecentStrips(std::size_t count, std::size_t bytes, int drawnAtOnce)
        : kept_({count, bytes}, platform::Eviction::leastRecentlyUsed,
                [](const std::string& png) { return png.size(); }),
          drawers_(drawnAtOnce) {}

    // The strip of the key: kept, drawn by another request now, or drawn by `draw` here.
    std::string get(const Key& key, const std::function<std::string()>& draw);
    // Lets the kept strips go; strips being drawn are not disturbed.
    void clear();

private:
    std::string drawInTurn(const std::function<std::string()>& draw);

    platform::BoundedCache<Key, std::string> kept_;
    std::mutex mutex_; // guards the turns to draw
    std::condition_variable turn_;
    int drawers_; // drawings that may still start
};

} // namespace preview
