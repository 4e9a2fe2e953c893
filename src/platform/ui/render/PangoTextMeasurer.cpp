#include "platform/ui/render/PangoTextMeasurer.h"

#include "platform/ui/render/OwnedHandle.h"
#include "platform/ui/render/Symbols.h"
#include "platform/ui/render/TextFonts.h"

#include <hb-ot.h>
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

// The direction of a text's first paragraph, from its first strong character, as Pango takes it.
// Pango marks the function old without offering another; asking the set layout instead would set
// every text twice.
PangoDirection baseDirection(std::string_view text) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    return pango_find_base_dir(text.data(), static_cast<int>(text.size()));
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// Pango turns the alignment of a right-to-left paragraph around; the widget's edges do not
// depend on the text, so a Hebrew title in a left-to-right widget still starts at its leading
// (left) edge: the alignment is turned around beforehand.
PangoAlignment pangoAlignment(TextAlignment a, PangoDirection text) {
    const bool turned = text == PANGO_DIRECTION_RTL;
    switch (a) {
    case TextAlignment::leading:
        return turned ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    case TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::trailing:
        return turned ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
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

// Whether a face draws in colour: bitmaps (emoji) or coloured layers.
bool colourFont(PangoFont* font) {
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    return hb_ot_color_has_png(face) || hb_ot_color_has_layers(face);
}

} // namespace

struct PangoTextMeasurer::Impl {
    OwnedObject<PangoFontMap> fontMap;
    OwnedObject<PangoContext> context;
    std::string families; // the text fonts, first to last
    // A text set once, and what it measured (the layout engine asks again for the same text at
    // the same width while it tries its children's flexibility).
    struct Set {
        OwnedLayout layout;
        std::optional<TextMetrics> metrics;
        bool cut = false; // shortened to fit, with an ellipsis or to nothing
    };
    std::unordered_map<std::string, Set> layouts;
    // Symbols are a handful of glyphs at a handful of sizes: they are kept for the measurer's
    // life, like the fonts.
    std::unordered_map<std::string, OwnedLayout> symbols;
    std::vector<std::pair<std::pair<double, Weight>, double>> lineHeights; // a handful of fonts
    std::string key;                                                       // the buffer for lookups

    explicit Impl(std::string_view locale)
        : fontMap(pango_cairo_font_map_new()),
          context(pango_font_map_create_context(fontMap.get())),
          families(textFontFamilies(locale)) {
        pango_cairo_context_set_resolution(context.get(), 72);
        if (!locale.empty())
            pango_context_set_language(context.get(),
                                       pango_language_from_string(pangoLanguageOf(locale).c_str()));
        // Unhinted outlines and fractional advances: the same text measures the same at any scale.
        OwnedFontOptions options(cairo_font_options_create());
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context.get(), options.get());
        pango_context_set_round_glyph_positions(context.get(), FALSE);
    }

    void clear() { layouts.clear(); }

    OwnedLayout make(std::string_view text, const char* family, double size, Weight weight,
                     bool tabular, std::optional<double> lineHeight = std::nullopt) {
        OwnedLayout layout(pango_layout_new(context.get()));
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        OwnedFontDescription font(pango_font_description_new());
        pango_font_description_set_family_static(font.get(), family);
        pango_font_description_set_weight(font.get(), pangoWeight(weight));
        pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
        pango_layout_set_font_description(layout.get(), font.get());
        if (tabular || lineHeight) {
            OwnedAttributes attributes(pango_attr_list_new());
            if (tabular)
                pango_attr_list_insert(attributes.get(), pango_attr_font_features_new("tnum"));
            if (lineHeight)
                pango_attr_list_insert(attributes.get(),
                                       pango_attr_line_height_new_absolute(static_cast<int>(
                                           std::lround(*lineHeight * PANGO_SCALE))));
            pango_layout_set_attributes(layout.get(), attributes.get());
        }
        return layout;
    }

    // Lines are as tall as Inter's at the size, whatever fonts they fall back to: Arabic, Thai or
    // Han fonts are taller, and a row of a fixed height must not grow with its title's script.
    double interLineHeight(double size, Weight weight) {
        for (auto& [font, height] : lineHeights)
            if (font.first == size && font.second == weight) return height;
        OwnedLayout layout = make("Ag", textFontFamily, size, weight, false);
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        double height = static_cast<double>(logical.height) / PANGO_SCALE;
        lineHeights.push_back({{size, weight}, height});
        return height;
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
        appendRaw(key, r.rightToLeft);
        if (auto it = layouts.find(key); it != layouts.end()) return it->second;
        // Bounded by forgetting everything at once: a text dropped between measuring and drawing
        // is simply set again, the same way.
        if (layouts.size() >= keptLayouts) clear();

        // A text with no letters of its own ("!! ") runs in the line's direction: a right-to-left
        // mark ahead of it says so.
        std::string_view text = r.text;
        std::string marked;
        if (r.rightToLeft && baseDirection(text) == PANGO_DIRECTION_NEUTRAL) {
            marked = "\u200F";
            marked += text;
            text = marked;
        }
        OwnedLayout layout = make(text, families.c_str(), r.size, r.weight, r.tabularDigits,
                                  interLineHeight(r.size, r.weight));
        pango_layout_set_alignment(layout.get(), pangoAlignment(r.alignment, baseDirection(text)));
        if (r.width) {
            pango_layout_set_width(
                layout.get(), static_cast<int>(std::ceil(std::max(0.0, *r.width) * PANGO_SCALE)));
            pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
            if (r.maxLines) {
                pango_layout_set_height(layout.get(), -std::max(1, *r.maxLines));
                pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
            }
        }
        const bool cut = r.width && r.maxLines && pango_layout_is_ellipsized(layout.get());
        if (cut) cutToFit(layout.get(), text, *r.width, std::max(1, *r.maxLines));
        return layouts.emplace(key, Set{std::move(layout), std::nullopt, cut}).first->second;
    }

    // Sets the longest start of the text, up to a character boundary and without the blanks it
    // ends in, followed by an ellipsis, that fits `lines` lines of `width`; nothing at all when not
    // even the ellipsis fits. Pango's own ellipsis may keep a blank before it, and one that does
    // not fit is drawn past the text's frame.
    static void cutToFit(PangoLayout* layout, std::string_view text, double width, int lines) {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        std::vector<std::size_t> boundaries; // byte offsets where a cut may fall, ascending
        {
            int count = 0;
            const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &count);
            const char* start = pango_layout_get_text(layout);
            const char* at = start;
            for (int i = 0; i + 1 < count && *at; ++i, at = g_utf8_next_char(at))
                if (attributes[i].is_cursor_position && at != start)
                    boundaries.push_back(static_cast<std::size_t>(at - start));
        }
        const double limit = width + 1e-3;
        std::string candidate;
        auto setCut = [&](std::size_t end) {
            std::string_view kept = text.substr(0, end);
            while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t'))
                kept.remove_suffix(1);
            candidate.assign(kept);
            candidate += "\u2026";
            pango_layout_set_text(layout, candidate.data(), static_cast<int>(candidate.size()));
        };
        auto fits = [&] {
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            return pango_layout_get_line_count(layout) <= lines &&
                   static_cast<double>(logical.width) / PANGO_SCALE <= limit;
        };
        std::size_t low = 0, high = boundaries.size(); // boundaries[0, low) fit, [high, ...) do not
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            setCut(boundaries[middle]);
            if (fits())
                low = middle + 1;
            else
                high = middle;
        }
        if (low > 0) {
            setCut(boundaries[low - 1]);
            return;
        }
        setCut(0);
        if (!fits()) pango_layout_set_text(layout, "", 0);
    }

    PangoLayout* symbolLayout(std::string_view symbol, double size) {
        char32_t glyph = symbolGlyph(symbol);
        if (glyph == 0) return nullptr;
        key.assign("\x01symbol\0", 8);
        key += symbol;
        appendRaw(key, size);
        if (auto it = symbols.find(key); it != symbols.end()) return it->second.get();
        OwnedLayout layout =
            make(utf8(glyph), symbolFontFamily, size * symbolScale, Weight::regular, false);
        return symbols.emplace(key, std::move(layout)).first->second.get();
    }
};

PangoTextMeasurer::PangoTextMeasurer(std::string_view locale)
    : impl_(std::make_unique<Impl>(locale)) {}
PangoTextMeasurer::~PangoTextMeasurer() = default;

void PangoTextMeasurer::clear() const {
    impl_->clear();
}

TextMetrics PangoTextMeasurer::measureText(const TextRequest& request) const {
    Impl::Set& set = impl_->textLayout(request);
    if (set.metrics) return *set.metrics;
    PangoLayout* layout = set.layout.get();
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextMetrics m;
    m.width = static_cast<double>(logical.width) / PANGO_SCALE;
    if (request.width) m.width = std::min(m.width, *request.width);
    m.height = static_cast<double>(logical.height) / PANGO_SCALE;
    m.firstBaseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    m.lines = pango_layout_get_line_count(layout);
    m.truncated = set.cut || pango_layout_is_ellipsized(layout);
    if (set.cut) m.shown = pango_layout_get_text(layout);
    set.metrics = m;
    return m;
}

double PangoTextMeasurer::lineHeight(double size, Weight weight) const {
    return impl_->interLineHeight(size, weight);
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

namespace {

// How many pixels per point colour glyphs get in a vector document.
constexpr double colourGlyphScale = 4;

bool hasColourRun(PangoLayout* layout) {
    OwnedLayoutIter iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (run && colourFont(run->item->analysis.font)) return true;
    } while (pango_layout_iter_next_run(iter.get()));
    return false;
}

// Draws the layout run by run with its top-left corner at (x, y). A vector document gets colour
// glyphs as bitmaps at the size of the font's pixels, blurred at any zoom; here each colour run is
// drawn into an image of its own at `colourGlyphScale` pixels per point and placed over its box.
void drawRunByRun(cairo_t* cairo, PangoLayout* layout, double x, double y) {
    double red, green, blue, alpha = 1;
    cairo_pattern_get_rgba(cairo_get_source(cairo), &red, &green, &blue, &alpha);
    OwnedLayoutIter iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (!run) continue;
        PangoRectangle box;
        pango_layout_iter_get_run_extents(iter.get(), nullptr, &box);
        const double left = x + static_cast<double>(box.x) / PANGO_SCALE;
        const double top = static_cast<double>(box.y) / PANGO_SCALE;
        const double baseline =
            static_cast<double>(pango_layout_iter_get_baseline(iter.get())) / PANGO_SCALE;
        PangoFont* font = run->item->analysis.font;
        if (!colourFont(font)) {
            cairo_move_to(cairo, left, y + baseline);
            pango_cairo_show_glyph_string(cairo, font, run->glyphs);
            continue;
        }
        const double k = colourGlyphScale;
        const int width = static_cast<int>(std::ceil(box.width * k / PANGO_SCALE));
        const int height = static_cast<int>(std::ceil(box.height * k / PANGO_SCALE));
        if (width <= 0 || height <= 0) continue;
        OwnedSurface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        {
            OwnedCairo drawing(cairo_create(image.get()));
            cairo_scale(drawing.get(), k, k);
            cairo_move_to(drawing.get(), 0, baseline - top);
            pango_cairo_show_glyph_string(drawing.get(), font, run->glyphs);
        }
        cairo_save(cairo);
        cairo_translate(cairo, left, y + top);
        cairo_scale(cairo, 1 / k, 1 / k);
        cairo_set_source_surface(cairo, image.get(), 0, 0);
        cairo_paint_with_alpha(cairo, alpha);
        cairo_restore(cairo);
    } while (pango_layout_iter_next_run(iter.get()));
}

} // namespace

void PangoTextMeasurer::drawText(cairo_t* cairo, const TextRequest& request, double x,
                                 double y) const {
    PangoLayout* layout = impl_->textLayout(request).layout.get();
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Lines aligned to the centre or trailing edge start inside the layout's width; the box's
    // corner is where its widest line starts.
    x -= static_cast<double>(logical.x) / PANGO_SCALE;
    y -= static_cast<double>(logical.y) / PANGO_SCALE;
    if (cairo_surface_get_type(cairo_get_target(cairo)) != CAIRO_SURFACE_TYPE_IMAGE &&
        hasColourRun(layout)) {
        drawRunByRun(cairo, layout, x, y);
        return;
    }
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
}

void PangoTextMeasurer::drawSymbol(cairo_t* cairo, std::string_view symbol, double size, double x,
                                   double y) const {
    PangoLayout* layout = impl_->symbolLayout(symbol, size);
    if (!layout) return;
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
}

namespace {

TextRun runOf(const PangoLayoutRun& run, const char* text) {
    const PangoItem& item = *run.item;
    TextRun out;
    out.start = static_cast<std::size_t>(item.offset);
    out.length = static_cast<std::size_t>(item.length);
    out.rightToLeft = item.analysis.level % 2 == 1;
    OwnedFontDescription font(pango_font_describe(item.analysis.font));
    if (const char* family = pango_font_description_get_family(font.get())) out.font = family;
    out.colour = colourFont(item.analysis.font);
    out.glyphs = run.glyphs->num_glyphs;
    // The icon font has glyphs in the private use planes; a text that lands there has no text
    // font for those characters, whatever the icon font draws.
    if (out.font == symbolFontFamily) {
        out.missing = static_cast<int>(g_utf8_strlen(text + item.offset, item.length));
        return out;
    }
    for (int i = 0; i < run.glyphs->num_glyphs; ++i)
        if (run.glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) ++out.missing;
    return out;
}

} // namespace

std::vector<TextRun> PangoTextMeasurer::runs(const TextRequest& request) const {
    PangoLayout* layout = impl_->textLayout(request).layout.get();
    const char* text = pango_layout_get_text(layout);
    std::vector<TextRun> out;
    OwnedLayoutIter iter(pango_layout_get_iter(layout));
    do {
        if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get()))
            out.push_back(runOf(*run, text));
    } while (pango_layout_iter_next_run(iter.get()));
    return out;
}

int PangoTextMeasurer::missingGlyphs(std::string_view text, double size, Weight weight) const {
    int missing = 0;
    for (const TextRun& run : runs({text, size, weight}))
        missing += run.missing;
    return missing;
}

} // namespace platform::ui
