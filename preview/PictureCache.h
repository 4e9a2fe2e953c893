#pragma once
#include "platform/host/WidgetHost.h"
#include "preview/DrawnWidget.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace serve {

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
class PictureCache {
public:
    PictureCache(std::size_t count, std::size_t bytes) : countLimit_(count), byteLimit_(bytes) {}

    std::shared_ptr<const DrawnWidget> find(const PictureKey& key) const;
    void keep(const PictureKey& key, std::shared_ptr<const DrawnWidget> drawn);
    // Lets every picture go (they are drawn again when asked for).
    void clear();

    std::size_t count() const;
    std::size_t bytes() const;

private:
    void dropOldest();

    const std::size_t countLimit_;
    const std::size_t byteLimit_;
    mutable std::mutex mutex_;
    std::map<PictureKey, std::shared_ptr<const DrawnWidget>> pictures_;
    std::size_t bytes_ = 0;
};

} // namespace serve
