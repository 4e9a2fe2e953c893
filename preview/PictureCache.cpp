#include "preview/PictureCache.h"

namespace preview {

PictureCache pictureCache(std::size_t count, std::size_t bytes) {
    return PictureCache(
        {count, bytes}, platform::Eviction::byOrder,
        [](const std::shared_ptr<const DrawnWidget>& drawn) { return drawn->bytes(); },
        // Pictures of older timelines are of no further use: the oldest generation goes first.
        [](const PictureKey& a, const PictureKey& b) {
            return a.generation != b.generation ? a.generation < b.generation : a < b;
        });
}

} // namespace preview
