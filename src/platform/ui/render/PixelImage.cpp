/*
 * Converts between PNG bytes and PixelImage through Cairo image surfaces. Reading streams the
 * bytes into Cairo and repaints the decoded surface onto an ARGB32 one, so every PNG ends in one
 * pixel layout. It then divides the premultiplied alpha back out into straight RGBA. Writing does
 * the reverse: it premultiplies into an ARGB32 surface and streams Cairo's PNG output into a
 * string. A failed Cairo step ends in an empty optional.
 */
#include "platform/ui/render/PixelImage.h"

#include <cairo.h>

#include <cstring>
#include <memory>

namespace platform::ui {

namespace {

// Lets a unique_ptr destroy each surface on every return path, failures included.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The bytes being read and how many of them Cairo has taken so far; offset never passes the size,
// since readSome only moves it by what fits.
struct Reading {
    std::string_view bytes;
    std::size_t offset = 0;
};

cairo_status_t readSome(void* closure, unsigned char* data, unsigned int length) {
    auto* reading = static_cast<Reading*>(closure);
    // Asking for more than is left is a read error, which readPng then sees as a failed surface
    // status.
    if (reading->bytes.size() - reading->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reading->bytes.data() + reading->offset, length);
    reading->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::optional<PixelImage> readPng(std::string_view bytes) {
    Reading reading{bytes};
    // Cairo calls readSome again and again, each time for the next `length` bytes.
    Surface surface(cairo_image_surface_create_from_png_stream(readSome, &reading));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    // Cairo hands back every PNG as 32-bit pixels, premultiplied, in native byte order.
    Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                            cairo_image_surface_get_width(surface.get()),
                                            cairo_image_surface_get_height(surface.get())));
    cairo_t* cr = cairo_create(argb.get());
    // SOURCE replaces the target's pixels with the decoded ones instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_status_t painted = cairo_status(cr);
    cairo_destroy(cr);
    if (painted != CAIRO_STATUS_SUCCESS) return std::nullopt;
    // Flushed before its memory is read directly, so that all of Cairo's drawing is in it.
    cairo_surface_flush(argb.get());

    PixelImage image = PixelImage::blank(cairo_image_surface_get_width(argb.get()),
                                         cairo_image_surface_get_height(argb.get()));
    // Rows can be padded, so each row starts at y times the stride, not at y times width times 4.
    const int stride = cairo_image_surface_get_stride(argb.get());
    const unsigned char* data = cairo_image_surface_get_data(argb.get());
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = row[x];
            // Read as a native 32-bit word, alpha sits in the top byte, with red, green and blue
            // below it.
            const unsigned a = (p >> 24) & 0xFF;
            auto straight = [&](int shift) {
                const unsigned c = (p >> shift) & 0xFF;
                // Divides the alpha back out, rounded to nearest: 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. A clear pixel gets colour 0, because its colour is lost.
                return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0);
            };
            std::uint8_t* out = image.at(x, y);
            out[0] = straight(16);
            out[1] = straight(8);
            out[2] = straight(0);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

std::optional<std::string> writePng(const PixelImage& image) {
    // Zero or negative sizes have no PNG, so they end before Cairo is asked.
    if (image.width <= 0 || image.height <= 0) return std::nullopt;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    // Flushed before its pixels are written directly and marked dirty afterwards, so Cairo sees
    // the new memory.
    cairo_surface_flush(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* in = image.at(x, y);
            const unsigned a = in[3];
            // Rounded to nearest, the inverse of readPng: 255 at alpha 128 becomes 128, which
            // reads back as (32640 + 64) / 128 = 255.
            auto premultiplied = [&](unsigned c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (premultiplied(in[0]) << 16) | (premultiplied(in[1]) << 8) |
                     premultiplied(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), append, &png) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return png;
}

} // namespace platform::ui
