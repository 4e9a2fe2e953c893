#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// A picture as 8-bit pixels, rows top down, each R, G, B, A with straight (not premultiplied)
// alpha: what a PNG file holds, ready to compare byte by byte.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
    std::uint8_t* at(int x, int y) {
        return const_cast<std::uint8_t*>(static_cast<const PixelImage&>(*this).at(x, y));
    }
    static PixelImage blank(int width, int height) {
        return {width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    }
};

// The pixels of PNG bytes; none when they are not a PNG Cairo can read.
std::optional<PixelImage> readPng(std::string_view bytes);
// The image as PNG bytes; none when Cairo could not write it.
std::optional<std::string> writePng(const PixelImage& image);

} // namespace platform::ui
