/*
 * Compares two RGBA pictures pixel by pixel over the larger of their two sizes and builds a marked
 * copy of the new one. Each pixel takes the largest gap among its alpha and its opacity-weighted
 * colour channels, and that gap sorts it as changed, faint or equal. The counts of changed and
 * faint pixels, checked against the tolerance, then decide whether the picture as a whole changed.
 */
#include "platform/ui/render/PictureComparison.h"

#include <algorithm>
#include <cstdlib>

namespace platform::ui {

namespace {

constexpr std::uint8_t changedMark[4] = {0xff, 0x00, 0xff, 0xff};
constexpr std::uint8_t faintMark[4] = {0xff, 0x9f, 0x0a, 0xff};

// The new pixel as a light grey over white, so that marks stand out and shapes stay readable.
void fade(const std::uint8_t* in, std::uint8_t* out) {
    const double alpha = in[3] / 255.0;
    const double luma = (0.299 * in[0] + 0.587 * in[1] + 0.114 * in[2]) * alpha + 255 * (1 - alpha);
    // luma runs from 0 to 255, so grey runs from 200 for opaque black to 255 for white; a clear
    // pixel counts as white, since alpha 0 gives luma 255.
    const auto grey = static_cast<std::uint8_t>(200 + luma * 55 / 255);
    out[0] = out[1] = out[2] = grey;
    out[3] = 0xff;
}

// Colours are compared as they show, weighted by their opacity: the colour of a clear pixel is
// no part of the picture (and PNG writers do not keep it).
int premultiplied(const std::uint8_t* pixel, int channel) {
    // Rounded to nearest: channel 255 at alpha 128 gives (32640 + 127) / 255 = 128. At alpha 0 any
    // colour gives 0, so two clear pixels of different colours compare equal.
    return (int(pixel[channel]) * int(pixel[3]) + 127) / 255;
}

} // namespace

PictureDifference comparePictures(const PixelImage& old, const PixelImage& now,
                                  const ComparisonTolerance& tolerance) {
    PictureDifference difference;
    const int width = std::max(old.width, now.width), height = std::max(old.height, now.height);
    difference.sizeChanged = old.width != now.width || old.height != now.height;
    difference.pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    difference.marked = PixelImage::blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* out = difference.marked.at(x, y);
            const bool inOld = x < old.width && y < old.height;
            const bool inNew = x < now.width && y < now.height;
            // A pixel that lies in only one of the pictures counts as changed at full strength, so
            // pixels beyond the smaller picture are never faint.
            if (!inOld || !inNew) {
                ++difference.changed;
                difference.largestChannel = 255;
                std::copy_n(changedMark, 4, out);
                continue;
            }
            const std::uint8_t* a = old.at(x, y);
            const std::uint8_t* b = now.at(x, y);
            // Alpha is compared as it is; the colours are compared premultiplied.
            int largest = std::abs(int(a[3]) - int(b[3]));
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(premultiplied(a, c) - premultiplied(b, c)));
            difference.largestChannel = std::max(difference.largestChannel, largest);
            if (largest > tolerance.channel) {
                ++difference.changed;
                std::copy_n(changedMark, 4, out);
            } else if (largest > 0) {
                ++difference.faint;
                std::copy_n(faintMark, 4, out);
            } else {
                fade(b, out);
            }
        }
    }
    // Example: for 100 by 100 pixels and noiseShare 0.01, more than 100 faint pixels make the
    // picture count even when no pixel is changed; with no pixels at all nothing counts.
    difference.counts = difference.changed > 0 ||
                        double(difference.faint) > tolerance.noiseShare * double(difference.pixels);
    return difference;
}

} // namespace platform::ui
