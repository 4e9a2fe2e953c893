/*
 * Encodes a Cairo ARGB32 image surface as PNG with libpng, one row at a time. Each row of the
 * surface is turned from premultiplied native-order words into straight RGBA bytes in one reused
 * buffer and handed to libpng. libpng writes its output through append into the returned string. A
 * surface of the wrong kind, and anything libpng fails on, ends in an empty string.
 */
#include "platform/ui/render/PngWriter.h"

#include <csetjmp>
#include <cstdint>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace platform::ui {
namespace {

// libpng's write callback: the io pointer set by png_set_write_fn is the string being filled.
void append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// There is nothing to flush, because the output is a string in memory.
void flush(png_structp) {}

// One row of premultiplied native-order ARGB as straight RGBA bytes, as PNG stores them.
void straightRow(const std::uint32_t* pixels, int width, png_byte* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const std::uint32_t p = pixels[x];
        const unsigned a = p >> 24;
        const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Opaque pixels need no division, and clear ones have no colour to recover. Others divide
        // the alpha back out, rounded to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128.
        if (a == 0xFF) {
            out[0] = png_byte(r), out[1] = png_byte(g), out[2] = png_byte(b);
        } else if (a == 0) {
            out[0] = out[1] = out[2] = 0;
        } else {
            out[0] = png_byte((r * 255 + a / 2) / a);
            out[1] = png_byte((g * 255 + a / 2) / a);
            out[2] = png_byte((b * 255 + a / 2) / a);
        }
        out[3] = png_byte(a);
    }
}

} // namespace

std::string pngOf(cairo_surface_t* image) {
    // Only ARGB32 image surfaces have the pixel layout that straightRow reads; any other surface
    // gives an empty string.
    if (cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return {};
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Null data or an empty size also gives an empty string, just as a failure does.
    if (!data || width <= 0 || height <= 0) return {};

    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // One buffer, four bytes per pixel, is reused for every row.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
    // libpng reports a failure by jumping back here; nothing below needs unwinding but libpng's.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, append, flush);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Each row starts at y times the stride, which can be larger than width times 4.
        straightRow(reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride),
                    width, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace platform::ui
