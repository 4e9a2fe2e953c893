#pragma once
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/PangoTextMeasurer.h"

#include <string>

namespace platform::ui {

// Plays a display list onto Cairo surfaces: a PNG at `scale` pixels per point, or an SVG document
// in points. Texts and symbols are set by `text`, the same measurer that laid them out.
std::string playPng(const DisplayList& list, double scale, const PangoTextMeasurer& text);
std::string playSvg(const DisplayList& list, const PangoTextMeasurer& text);

} // namespace platform::ui
