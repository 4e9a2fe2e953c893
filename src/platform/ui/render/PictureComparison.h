#pragma once
#include "platform/ui/render/PixelImage.h"

#include <cstddef>

namespace platform::ui {

// What counts as a change between two drawings of one picture. Anti-aliasing shifts edges by a
// fraction of a pixel: a few pixels along them differ a little. So a pixel whose channels
// (R, G, B weighted by opacity, and A, 0-255) all differ by at most `channel` is noise, as long as
// such faint pixels are no more than `noiseShare` of the picture; beyond that share a faint change
// (a slightly different tint over a whole area) counts. Any pixel with a channel further off
// counts, so a single changed pixel is found.
struct ComparisonTolerance {
    int channel = 24;         // of 255, about 9 percent
    double noiseShare = 0.01; // of all pixels
};

struct PictureDifference {
    bool sizeChanged = false;
    std::size_t pixels = 0;  // compared: the larger width by the larger height
    std::size_t changed = 0; // beyond the channel tolerance (outside the smaller picture too)
    std::size_t faint = 0;   // within the channel tolerance but not equal
    int largestChannel = 0;  // the largest difference of one channel
    bool counts = false;     // the picture changed, by the rules above
    // The new picture faded to grey, with the changed pixels in magenta and faint ones in orange.
    PixelImage marked;

    double changedShare() const { return pixels ? double(changed) / double(pixels) : 0; }
};

PictureDifference comparePictures(const PixelImage& old, const PixelImage& now,
                                  const ComparisonTolerance& tolerance = {});

} // namespace platform::ui
