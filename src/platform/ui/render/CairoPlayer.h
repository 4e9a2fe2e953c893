#pragma once
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/PangoTextMeasurer.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui {

// Cairo could not make, draw or write a picture (no memory, a failed write): the players throw it
// rather than hand on a picture that is not whole.
class DrawingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Plays a display list onto Cairo surfaces: a PNG at `scale` pixels per point, or an SVG document
// in points. Texts and symbols are set by `text`, the same measurer that laid them out.
std::string playPng(const DisplayList& list, double scale, const PangoTextMeasurer& text);
std::string playSvg(const DisplayList& list, const PangoTextMeasurer& text);

// The picture as pixels, for checks of what was drawn: rows top down, sRGB, not premultiplied.
struct Raster {
    int width = 0, height = 0;
    std::vector<RGBA> pixels;

    // The pixel at a point in widget points (scaled), or transparent outside.
    RGBA at(double x, double y, double scale) const;
};
// Draws into a scratch image and drops it: what drawing costs without any encoding.
void playOffscreen(const DisplayList& list, double scale, const PangoTextMeasurer& text);
Raster playRaster(const DisplayList& list, double scale, const PangoTextMeasurer& text);

} // namespace platform::ui
