#pragma once
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/PangoTextMeasurer.h"

#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

// Plays display lists one after another into an animated WebP that loops: each frame at `scale`
// pixels per point, shown for its duration in milliseconds. Empty when the encoder fails.
std::string playAnimatedWebP(const std::vector<std::pair<DisplayList, int>>& frames, double scale,
                             const PangoTextMeasurer& text);

} // namespace platform::ui
