#pragma once
#include "platform/foundation/cache/BoundedCache.h"
#include "platform/host/WidgetHost.h"
#include "preview/DrawnWidget.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace preview {

// Which picture: one entry of one timeline of a placed widget, in one colour scheme.
struct PictureKey {
    platform::WidgetId widget;
    std::uint64_t generation;
    std::size_t entry;
    platform::ColorScheme scheme;
    auto operator<=>(const PictureKey&) const = default;
};

// The pictures drawn for the page, kept while the page may still ask for them. Bounded by count
// and by bytes, so that a desktop of large widgets keeps its memory flat; pictures of the oldest
// timelines go first. Safe to use from several threads.
using PictureCache = platform::BoundedCache<PictureKey, std::shared_ptr<const DrawnWidget>>;

// A picture cache within `count` pictures of `bytes` in all.
PictureCache pictureCache(std::size_t count, std::size_t bytes);

} // namespace preview
