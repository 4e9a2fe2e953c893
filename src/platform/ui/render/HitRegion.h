#pragma once
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/tree/IntentReference.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// A place in the widget that takes taps: a Link or the widget URL opens `url`; an intent Button
// runs `intent`. Rectangles are in widget points.
struct HitRegion {
    enum class Kind : std::uint8_t { link, button, widgetURL };
    Kind kind = Kind::link;
    Rect rect;
    std::string url;
    IntentReference intent;
};

const char* name(HitRegion::Kind);

// The region a tap at `point` hits: links and buttons first (the innermost, last drawn, wins),
// else the widget URL; none when nothing takes the tap.
std::optional<HitRegion> hitTest(const std::vector<HitRegion>& regions, Point point);

} // namespace platform::ui
