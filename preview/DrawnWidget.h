#pragma once
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/render/HitRegion.h"
#include "preview/WidgetTexts.h"

#include <string>
#include <vector>

namespace preview {

// One entry of a placed widget as the page shows it: the picture, where it takes taps (in
// widget points) and what it says.
struct DrawnWidget {
    platform::ui::Size size; // in points
    double scale = 2;        // pixels per point of the PNG
    std::string png;
    std::vector<platform::ui::HitRegion> regions; // as drawn: back to front
    std::vector<WidgetText> texts;

    // The memory the picture holds, roughly: what a cache of pictures counts.
    std::size_t bytes() const;
};

} // namespace preview
