#pragma once
#include "platform/foundation/cache/BoundedCache.h"
#include "platform/host/WidgetHost.h"
#include "platform/ui/render/ThreadRenderers.h"
#include "platform/ui/render/WidgetRenderer.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace preview {

// The pictures the page shows in a rendering mode, kept with their layouts, so that when a
// widget moves to another entry (a tick settling, a midnight, a rewritten shared folder that
// made a new timeline) the move from the picture on screen to the new one can be drawn, even
// once the old timeline is gone. Bounded: the oldest pictures are dropped first.
class MotionPictures {
public:
    struct Key {
        platform::WidgetId widget = 0;
        std::uint64_t generation = 0;
        std::size_t entry = 0;
        platform::ui::ColorScheme scheme = platform::ui::ColorScheme::light;
        platform::ui::WidgetRenderingMode mode = platform::ui::WidgetRenderingMode::fullColor;
        auto operator<=>(const Key&) const = default;
    };
    using Picture = std::shared_ptr<const platform::ui::WidgetPicture>;

    // Drawn with the calling thread's renderer; the renderers outlive this.
    explicit MotionPictures(const platform::ui::ThreadRenderers& renderers)
        : pictures_({.count = kept}, platform::Eviction::firstKept), renderers_(renderers) {}

    Picture find(const Key& key) const;
    // Draws the content for the key's environment and keeps it.
    Picture draw(const Key& key, const platform::ui::NodePtr& content,
                 const platform::ui::Environment& environment);

    // Draws the content without keeping it.
    Picture drawAlone(const platform::ui::NodePtr& content,
                      const platform::ui::Environment& environment) const;

    // Lets go of every picture but the last kept of each widget, scheme and mode: the one the
    // page shows, which a move may still start from.
    void keepOnlyLatest();

    std::string png(const Picture& picture) const;
    // `frames` moments of the move, evenly spaced in time along the transition curve, stacked
    // top to bottom in one PNG at `pixelsPerPoint` (the first is `from`, the last `to`). A
    // screen of 1 pixel per point needs a quarter of the pixels, which makes the strip much
    // quicker to encode.
    std::string strip(const Picture& from, const Picture& to, int frames,
                      double pixelsPerPoint = scale) const;

    static constexpr double scale = 2; // pixels per point
    static constexpr std::size_t kept = 96;

private:
    const platform::ui::WidgetRenderer& renderer() const { return renderers_.forThisThread(); }

    platform::BoundedCache<Key, Picture> pictures_;
    const platform::ui::ThreadRenderers& renderers_;
};

} // namespace preview
