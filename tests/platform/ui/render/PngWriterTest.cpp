/*
 * Checks that the PNG a WidgetRenderer writes decodes, through Cairo's own PNG stream reader, to
 * the pixels of the raster the renderer draws at the same scale, in both light and dark
 * appearance. A Reading cursor over the PNG string is handed to Cairo as the closure, and
 * readBytes serves Cairo's chunk requests from it. Each decoded ARGB32 word is then compared with
 * the raster's straight RGBA multiplied by its alpha.
 */
#include "platform/ui/render/WidgetRenderer.h"
#include "platform/ui/tree/View.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace platform::ui {
namespace {

// Cursor shared across Cairo's callbacks through the closure pointer; at is the offset of the next
// unread byte.
struct Reading {
    const std::string* bytes;
    std::size_t at = 0;
};

// A request reaching past the end fails outright instead of copying a short tail, so a cut PNG
// leaves the decoded surface in an error status.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reading = static_cast<Reading*>(closure);
    if (reading->at + length > reading->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(reading->bytes->data() + reading->at, length, data);
    reading->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The PNG the renderer writes holds the pixels it drew: opaque ones exactly, and those of the
// transparent corners and half-covered edges (stored straight, drawn premultiplied) within a
// rounding step. Decoded with Cairo's reader, which shares no code with the writer.
TEST(PngWriter, ThePngHoldsThePixelsDrawnIncludingTranslucentOnes) {
    WidgetRenderer renderer;
    View content =
        VStack(HorizontalAlignment::leading, 4,
               {Text("Pay the rent"), Capsule().fill(Color::sRGB(0.9, 0.3, 0.1, 0.5)).frame(30, 30),
                Spacer(0)})
            .frame(FlexibleFrame::filling(Alignment::topLeading()))
            .containerBackground(ShapeStyle::background());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        WidgetPicture picture =
            renderer.render(content.node(), {WidgetFamily::systemSmall, scheme});
        const std::string png = renderer.png(picture, 2);
        const Raster drawn = renderer.raster(picture, 2);
        Reading reading{&png};
        cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readBytes, &reading);
        ASSERT_EQ(cairo_surface_status(decoded), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(decoded), drawn.width);
        ASSERT_EQ(cairo_image_surface_get_height(decoded), drawn.height);
        const int stride = cairo_image_surface_get_stride(decoded);
        const unsigned char* data = cairo_image_surface_get_data(decoded);
        int translucent = 0, differing = 0;
        for (int y = 0; y < drawn.height; ++y) {
            for (int x = 0; x < drawn.width; ++x) {
                // Read as one native-endian 32-bit word, Cairo's ARGB32 pixel has alpha in the top
                // byte, then red, green and blue.
                const std::uint32_t p =
                    reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                const RGBA want = drawn.pixels[std::size_t(y) * drawn.width + x];
                const double a = (p >> 24) / 255.0;
                // Premultiplied channels, as both sides hold them before any division.
                const double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0,
                             b = (p & 0xFF) / 255.0;
                // Counted so the comparison is known to have covered partly covered pixels, not
                // only opaque and empty ones.
                if (a > 0 && a < 1) ++translucent;
                // One and a half 8-bit steps absorb the rounding on both sides: red 0.9 at alpha
                // 0.5 premultiplies to 114.75/255, so decoded bytes 114 to 116 all pass.
                const double step = 1.5 / 255;
                if (std::abs(a - want.a) > step || std::abs(r - want.r * want.a) > step ||
                    std::abs(g - want.g * want.a) > step || std::abs(b - want.b * want.a) > step)
                    ++differing;
            }
        }
        cairo_surface_destroy(decoded);
        EXPECT_GT(translucent, 100) << "the picture has translucent pixels to check";
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
} // namespace platform::ui
