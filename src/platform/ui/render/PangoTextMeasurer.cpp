#include "platform/ui/render/PangoTextMeasurer.h"

#include "platform/ui/render/Symbols.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {

namespace {

constexpr const char* textFontFamily = "Inter";

PangoWeight pangoWeight(Weight w) {
    switch (w) {
    case Weight::ultraLight:
        return PANGO_WEIGHT_ULTRALIGHT;
    case Weight::thin:
        return PANGO_WEIGHT_THIN;
    case Weight::light:
        return PANGO_WEIGHT_LIGHT;
    case Weight::regular:
        return PANGO_WEIGHT_NORMAL;
    case Weight::medium:
        return PANGO_WEIGHT_MEDIUM;
    case Weight::semibold:
        return PANGO_WEIGHT_SEMIBOLD;
    case Weight::bold:
        return PANGO_WEIGHT_BOLD;
    case Weight::heavy:
        return PANGO_WEIGHT_ULTRABOLD;
    case Weight::black:
        return PANGO_WEIGHT_HEAVY;
    }
    return PANGO_WEIGHT_NORMAL;
}

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
    case TextAlignment::leading:
        return PANGO_ALIGN_LEFT;
    case TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::trailing:
        return PANGO_ALIGN_RIGHT;
    }
    return PANGO_ALIGN_LEFT;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Keys are the raw bytes of the request's values, written into a buffer that is kept between
// calls: looking a layout up then allocates nothing.
template <class T> void appendRaw(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

struct PangoTextMeasurer::Impl {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // A text set once, and what it measured (the layout engine asks again for the same text at
    // the same width while it tries its children's flexibility).
    struct Set {
        PangoLayout* layout = nullptr;
        std::optional<TextMetrics> metrics;
    };
    std::unordered_map<std::string, Set> layouts;
    // Symbols are a handful of glyphs at a handful of sizes: they are kept for the measurer's
    // life, like the fonts.
    std::unordered_map<std::string, PangoLayout*> symbols;
    std::vector<std::pair<std::pair<double, Weight>, double>> lineHeights; // a handful of fonts
    std::string key;                                                       // the buffer for lookups

    Impl() {
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        pango_cairo_context_set_resolution(context, 72);
        // Unhinted outlines and fractional advances: the same text measures the same at any scale.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }

    ~Impl() {
        clear();
        for (auto& [key, layout] : symbols)
            g_object_unref(layout);
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    void clear() {
        for (auto& [key, set] : layouts)
            g_object_unref(set.layout);
        layouts.clear();
    }

    PangoLayout* make(std::string_view text, const char* family, double size, Weight weight,
                      bool tabular) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family_static(font, family);
        pango_font_description_set_weight(font, pangoWeight(weight));
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        if (tabular) {
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        return layout;
    }

    Set& textLayout(const TextRequest& r) {
        key.assign(r.text);
        key += '\0';
        appendRaw(key, r.size);
        appendRaw(key, r.weight);
        appendRaw(key, r.tabularDigits);
        appendRaw(key, r.width.value_or(-1.0));
        appendRaw(key, r.maxLines.value_or(0));
        appendRaw(key, r.alignment);
        if (auto it = layouts.find(key); it != layouts.end()) return it->second;
        // Bounded by forgetting everything at once: a text dropped between measuring and drawing
        // is simply set again, the same way.
        if (layouts.size() >= keptLayouts) clear();

        PangoLayout* layout = make(r.text, textFontFamily, r.size, r.weight, r.tabularDigits);
        pango_layout_set_alignment(layout, pangoAlignment(r.alignment));
        if (r.width) {
            pango_layout_set_width(
                layout, static_cast<int>(std::ceil(std::max(0.0, *r.width) * PANGO_SCALE)));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            if (r.maxLines) {
                pango_layout_set_height(layout, -std::max(1, *r.maxLines));
                pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            }
        }
        return layouts.emplace(key, Set{layout, std::nullopt}).first->second;
    }

    PangoLayout* symbolLayout(std::string_view symbol, double size) {
        char32_t glyph = symbolGlyph(symbol);
        if (glyph == 0) return nullptr;
        key.assign("\x01symbol\0", 8);
        key += symbol;
        appendRaw(key, size);
        if (auto it = symbols.find(key); it != symbols.end()) return it->second;
        PangoLayout* layout =
            make(utf8(glyph), symbolFontFamily, size * symbolScale, Weight::regular, false);
        symbols.emplace(key, layout);
        return layout;
    }
};

PangoTextMeasurer::PangoTextMeasurer() : impl_(std::make_unique<Impl>()) {}
PangoTextMeasurer::~PangoTextMeasurer() = default;

void PangoTextMeasurer::clear() const {
    impl_->clear();
}

TextMetrics PangoTextMeasurer::measureText(const TextRequest& request) const {
    Impl::Set& set = impl_->textLayout(request);
    if (set.metrics) return *set.metrics;
    PangoLayout* layout = set.layout;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextMetrics m;
    m.width = static_cast<double>(logical.width) / PANGO_SCALE;
    if (request.width) m.width = std::min(m.width, *request.width);
    m.height = static_cast<double>(logical.height) / PANGO_SCALE;
    m.firstBaseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    m.lines = pango_layout_get_line_count(layout);
    m.truncated = pango_layout_is_ellipsized(layout);
    set.metrics = m;
    return m;
}

double PangoTextMeasurer::lineHeight(double size, Weight weight) const {
    for (auto& [font, height] : impl_->lineHeights)
        if (font.first == size && font.second == weight) return height;
    PangoLayout* layout = impl_->make("Ag", textFontFamily, size, weight, false);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    double height = static_cast<double>(logical.height) / PANGO_SCALE;
    impl_->lineHeights.push_back({{size, weight}, height});
    return height;
}

SymbolMetrics PangoTextMeasurer::measureSymbol(std::string_view symbol, double size, Weight) const {
    PangoLayout* layout = impl_->symbolLayout(symbol, size);
    if (!layout) return {size, size, size};
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE,
            static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE};
}

void PangoTextMeasurer::drawText(cairo_t* cairo, const TextRequest& request, double x,
                                 double y) const {
    PangoLayout* layout = impl_->textLayout(request).layout;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Lines aligned to the centre or trailing edge start inside the layout's width; the box's
    // corner is where its widest line starts.
    cairo_move_to(cairo, x - static_cast<double>(logical.x) / PANGO_SCALE,
                  y - static_cast<double>(logical.y) / PANGO_SCALE);
    pango_cairo_show_layout(cairo, layout);
}

void PangoTextMeasurer::drawSymbol(cairo_t* cairo, std::string_view symbol, double size, double x,
                                   double y) const {
    PangoLayout* layout = impl_->symbolLayout(symbol, size);
    if (!layout) return;
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
}

} // namespace platform::ui
