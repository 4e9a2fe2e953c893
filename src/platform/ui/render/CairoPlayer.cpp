#include "platform/ui/render/CairoPlayer.h"

#include "platform/ui/render/OwnedHandle.h"
#include "platform/ui/render/PngWriter.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace platform::ui {

namespace {

constexpr double pi = 3.14159265358979323846;

// Continuous corners: each corner is three Bézier curves that ease from the straight edge into
// the turn, reaching 1.52866 radii along each edge (the well-known fit of the platform's shape).
void continuousRoundedRect(cairo_t* cr, Rect r, double radius) {
    const double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
    const double a = 1.52866483 * radius, b = 1.08849323 * radius, c = 0.86840689 * radius;
    const double d = 0.63149399 * radius, e = 0.07491100 * radius, f = 0.37282392 * radius,
                 g = 0.16906013 * radius;
    cairo_move_to(cr, x0 + a, y0);
    cairo_line_to(cr, x1 - a, y0);
    cairo_curve_to(cr, x1 - b, y0, x1 - c, y0, x1 - d, y0 + e);
    cairo_curve_to(cr, x1 - f, y0 + g, x1 - g, y0 + f, x1 - e, y0 + d);
    cairo_curve_to(cr, x1, y0 + c, x1, y0 + b, x1, y0 + a);
    cairo_line_to(cr, x1, y1 - a);
    cairo_curve_to(cr, x1, y1 - b, x1, y1 - c, x1 - e, y1 - d);
    cairo_curve_to(cr, x1 - g, y1 - f, x1 - f, y1 - g, x1 - d, y1 - e);
    cairo_curve_to(cr, x1 - c, y1, x1 - b, y1, x1 - a, y1);
    cairo_line_to(cr, x0 + a, y1);
    cairo_curve_to(cr, x0 + b, y1, x0 + c, y1, x0 + d, y1 - e);
    cairo_curve_to(cr, x0 + f, y1 - g, x0 + g, y1 - f, x0 + e, y1 - d);
    cairo_curve_to(cr, x0, y1 - c, x0, y1 - b, x0, y1 - a);
    cairo_line_to(cr, x0, y0 + a);
    cairo_curve_to(cr, x0, y0 + b, x0, y0 + c, x0 + e, y0 + d);
    cairo_curve_to(cr, x0 + g, y0 + f, x0 + f, y0 + g, x0 + d, y0 + e);
    cairo_curve_to(cr, x0 + c, y0, x0 + b, y0, x0 + a, y0);
    cairo_close_path(cr);
}

void circularRoundedRect(cairo_t* cr, Rect r, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(cr, r.x + radius, r.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void path(cairo_t* cr, const ShapePath& shape) {
    Rect r = shape.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const double half = std::min(r.width, r.height) / 2;
    switch (shape.kind) {
    case ShapePath::Kind::rectangle:
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        return;
    case ShapePath::Kind::capsule:
        circularRoundedRect(cr, r, half);
        return;
    case ShapePath::Kind::roundedRectangle: {
        double radius = std::max(0.0, shape.cornerRadius);
        // Where the eased corner does not fit, the corner is a quarter circle instead.
        if (shape.continuous && radius * 1.52866483 <= half)
            continuousRoundedRect(cr, r, radius);
        else
            circularRoundedRect(cr, r, std::min(radius, half));
        return;
    }
    }
}

void setColor(cairo_t* cr, RGBA c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The square at each corner that a rounded shape leaves uncovered, in points.
double cornerExtent(const ShapePath& shape) {
    const double half = std::min(shape.rect.width, shape.rect.height) / 2;
    switch (shape.kind) {
    case ShapePath::Kind::rectangle:
        return 0;
    case ShapePath::Kind::capsule:
        return half;
    case ShapePath::Kind::roundedRectangle:
        return std::min(half,
                        std::max(0.0, shape.cornerRadius) * (shape.continuous ? 1.52866483 : 1));
    }
    return half;
}

// Fills a rounded shape on an image. Scan-converting curves over a large area is the costliest
// step of drawing a widget, so a large shape is filled as three straight bands, which Cairo fills
// as boxes, and four corner squares filled with the curved outline. The bands and squares meet on
// pixel boundaries, so no seam shows where they touch.
void fillOnImage(cairo_t* cr, const ShapePath& shape, double scale) {
    const Rect r = shape.rect;
    const double c = cornerExtent(shape);
    auto toPixel = [&](double v, bool up) {
        return (up ? std::ceil(v * scale) : std::floor(v * scale)) / scale;
    };
    const double left = toPixel(r.x + c, true), right = toPixel(r.maxX() - c, false);
    const double top = toPixel(r.y + c, true), bottom = toPixel(r.maxY() - c, false);
    if (shape.kind == ShapePath::Kind::rectangle || c <= 0 || right <= left || bottom <= top) {
        path(cr, shape);
        cairo_fill(cr);
        return;
    }
    cairo_rectangle(cr, left, r.y, right - left, r.height);
    cairo_rectangle(cr, r.x, top, left - r.x, bottom - top);
    cairo_rectangle(cr, right, top, r.maxX() - right, bottom - top);
    cairo_fill(cr);
    const Rect corners[] = {{r.x, r.y, left - r.x, top - r.y},
                            {right, r.y, r.maxX() - right, top - r.y},
                            {r.x, bottom, left - r.x, r.maxY() - bottom},
                            {right, bottom, r.maxX() - right, r.maxY() - bottom}};
    for (const Rect& corner : corners) {
        cairo_save(cr);
        cairo_rectangle(cr, corner.x, corner.y, corner.width, corner.height);
        cairo_clip(cr);
        path(cr, shape);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// A group is drawn into a scratch image the size of the layer's bounds and then painted at the
// layer's opacity; the scale applies inside it.
void pushLayer(cairo_t* cr, const PushLayer& layer) {
    cairo_save(cr);
    if (layer.group) {
        cairo_rectangle(cr, layer.bounds.x, layer.bounds.y, layer.bounds.width,
                        layer.bounds.height);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, layer.anchor.x, layer.anchor.y);
    // A scale of 0 would make the matrix singular, which puts Cairo in an error state for good.
    const double s = std::max(layer.scale, 1e-3);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -layer.anchor.x, -layer.anchor.y);
}

void popLayer(cairo_t* cr, const PushLayer& layer) {
    cairo_restore(cr);
    if (layer.group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, layer.opacity);
    }
    cairo_restore(cr);
}

// `scale` is the image's pixels per point, or 0 for a vector surface.
void play(cairo_t* cr, const DisplayList& list, const PangoTextMeasurer& text, double scale) {
    std::vector<PushLayer> layers; // the open ones, innermost last
    for (const DisplayItem& item : list.items) {
        std::visit(
            [&](const auto& step) {
                using T = std::decay_t<decltype(step)>;
                if constexpr (std::is_same_v<T, FillShape>) {
                    setColor(cr, step.color);
                    if (scale > 0) {
                        fillOnImage(cr, step.shape, scale);
                    } else {
                        path(cr, step.shape);
                        cairo_fill(cr);
                    }
                } else if constexpr (std::is_same_v<T, StrokeShapeBorder>) {
                    // The ring between the shape and the shape inset by the line width: the
                    // stroke lies inside the edge. Filled, which costs far less than stroking.
                    ShapePath inner = step.shape;
                    const double w =
                        std::min(step.lineWidth, std::min(inner.rect.width, inner.rect.height) / 2);
                    inner.rect = {inner.rect.x + w, inner.rect.y + w, inner.rect.width - 2 * w,
                                  inner.rect.height - 2 * w};
                    inner.cornerRadius = std::max(0.0, inner.cornerRadius - w);
                    setColor(cr, step.color);
                    path(cr, step.shape);
                    path(cr, inner);
                    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                    cairo_fill(cr);
                    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                } else if constexpr (std::is_same_v<T, DrawText>) {
                    setColor(cr, step.color);
                    text.drawText(cr, step.request(), step.frame.x, step.frame.y);
                } else if constexpr (std::is_same_v<T, DrawSymbol>) {
                    setColor(cr, step.color);
                    if (step.mirrored) {
                        // Flipped about the frame's middle, so it stays in the same place.
                        double middle = step.frame.x + step.frame.width / 2;
                        cairo_save(cr);
                        cairo_translate(cr, middle, 0);
                        cairo_scale(cr, -1, 1);
                        cairo_translate(cr, -middle, 0);
                    }
                    text.drawSymbol(cr, step.symbol, step.size, step.frame.x, step.frame.y);
                    if (step.mirrored) cairo_restore(cr);
                } else if constexpr (std::is_same_v<T, PushClip>) {
                    cairo_save(cr);
                    path(cr, step.shape);
                    cairo_clip(cr);
                } else if constexpr (std::is_same_v<T, PopClip>) {
                    cairo_restore(cr);
                } else if constexpr (std::is_same_v<T, PushLayer>) {
                    pushLayer(cr, step);
                    layers.push_back(step);
                } else if constexpr (std::is_same_v<T, PopLayer>) {
                    if (layers.empty()) return;
                    popLayer(cr, layers.back());
                    layers.pop_back();
                }
            },
            item);
    }
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Whether the list starts by painting its whole picture opaque up to the edges (a widget's
// background in its rounded shape), so that only the corners outside the shape need clearing.
bool startsWithOpaqueBackground(const DisplayList& list, int width, int height, double scale) {
    if (list.items.empty()) return false;
    auto* fill = std::get_if<FillShape>(&list.items.front());
    if (!fill || fill->color.a < 1) return false;
    const Rect r = fill->shape.rect;
    return r.x == 0 && r.y == 0 && r.width == list.size.width && r.height == list.size.height &&
           width == list.size.width * scale && height == list.size.height * scale;
}

// Throws when Cairo gave up: a picture that could not be made or written is not handed on as if
// it had been.
void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw DrawingError(std::string(what) + ": " + cairo_status_to_string(status));
}

OwnedSurface drawnImage(const DisplayList& list, double scale, const PangoTextMeasurer& text) {
    scale = scale > 0 ? scale : 1;
    const int width = std::max(1, static_cast<int>(std::ceil(list.size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(list.size.height * scale)));
    OwnedSurface surface;
    const bool opaque = startsWithOpaqueBackground(list, width, height, scale);
    if (opaque) {
        // The background covers every pixel but the corners, so the image is not zeroed first:
        // that would write every pixel twice.
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
        if (stride < 0) check(CAIRO_STATUS_INVALID_SIZE, "cannot make an image");
        auto* data =
            static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(stride) * height));
        if (!data) throw DrawingError("no memory for a picture");
        surface.reset(
            cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride));
        static cairo_user_data_key_t buffer;
        if (cairo_surface_set_user_data(surface.get(), &buffer, data, std::free) !=
            CAIRO_STATUS_SUCCESS) {
            surface.reset();
            std::free(data);
            throw DrawingError("no memory for a picture");
        }
    } else {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }
    check(cairo_surface_status(surface.get()), "cannot make an image");
    OwnedCairo cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    if (opaque) {
        const ShapePath& shape = std::get<FillShape>(list.items.front()).shape;
        // Whole pixels, so that clearing takes Cairo's quick path for aligned boxes.
        const double c = std::ceil(cornerExtent(shape) * scale + 1) / scale;
        const double w = list.size.width, h = list.size.height;
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr.get(), 0, 0, c, c);
        cairo_rectangle(cr.get(), w - c, 0, c, c);
        cairo_rectangle(cr.get(), 0, h - c, c, c);
        cairo_rectangle(cr.get(), w - c, h - c, c, c);
        cairo_fill(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    }
    play(cr.get(), list, text, scale);
    check(cairo_status(cr.get()), "cannot draw the picture");
    cairo_surface_flush(surface.get());
    return surface;
}

} // namespace

std::string playPng(const DisplayList& list, double scale, const PangoTextMeasurer& text) {
    OwnedSurface surface = drawnImage(list, scale, text);
    std::string png = pngOf(surface.get());
    if (png.empty()) check(CAIRO_STATUS_WRITE_ERROR, "cannot write a PNG");
    return png;
}

std::string playSvg(const DisplayList& list, const PangoTextMeasurer& text) {
    std::string svg;
    OwnedSurface surface(
        cairo_svg_surface_create_for_stream(append, &svg, list.size.width, list.size.height));
    check(cairo_surface_status(surface.get()), "cannot make an SVG document");
    cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_2);
    {
        OwnedCairo cr(cairo_create(surface.get()));
        play(cr.get(), list, text, 0);
        check(cairo_status(cr.get()), "cannot draw the picture");
    }
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), "cannot write an SVG document");
    return svg;
}

} // namespace platform::ui

namespace platform::ui {

void playOffscreen(const DisplayList& list, double scale, const PangoTextMeasurer& text) {
    drawnImage(list, scale, text);
}

Raster playRaster(const DisplayList& list, double scale, const PangoTextMeasurer& text) {
    OwnedSurface image = drawnImage(list, scale, text);
    cairo_surface_t* surface = image.get();
    Raster raster;
    raster.width = cairo_image_surface_get_width(surface);
    raster.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    raster.pixels.reserve(static_cast<std::size_t>(raster.width) * raster.height);
    for (int y = 0; y < raster.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < raster.width; ++x) {
            std::uint32_t p = row[x]; // premultiplied ARGB in native order
            double a = ((p >> 24) & 0xFF) / 255.0;
            auto channel = [&](int shift) {
                return a > 0 ? ((p >> shift) & 0xFF) / 255.0 / a : 0.0;
            };
            raster.pixels.push_back({channel(16), channel(8), channel(0), a});
        }
    }
    return raster;
}

RGBA Raster::at(double x, double y, double scale) const {
    int px = static_cast<int>(std::floor(x * scale)), py = static_cast<int>(std::floor(y * scale));
    if (px < 0 || py < 0 || px >= width || py >= height) return {0, 0, 0, 0};
    return pixels[static_cast<std::size_t>(py) * width + px];
}

} // namespace platform::ui
