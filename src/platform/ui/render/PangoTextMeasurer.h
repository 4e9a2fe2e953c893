#pragma once
#include "platform/ui/layout/TextMeasurer.h"

#include <cstddef>
#include <memory>

typedef struct _cairo cairo_t;

namespace platform::ui {

// Sets texts with Pango (HarfBuzz shaping) in the Inter font, and symbols in the icon font, at
// 72 dots per inch so that one unit is one point. Layouts are kept between measuring and
// drawing, and between pictures (the pictures of one entry set the same texts again and again),
// so that a text is set once; at most `keptLayouts` are kept, and clear() drops them all
// (symbols are kept).
//
// Not safe for use from several threads at once: give each thread its own.
class PangoTextMeasurer final : public TextMeasurer {
public:
    PangoTextMeasurer();
    ~PangoTextMeasurer() override;
    PangoTextMeasurer(const PangoTextMeasurer&) = delete;
    PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

    TextMetrics measureText(const TextRequest& request) const override;
    double lineHeight(double size, Weight weight) const override;
    SymbolMetrics measureSymbol(std::string_view symbol, double size, Weight weight) const override;

    // Draws the text with its box's top-left corner at (x, y), in the current source colour.
    void drawText(cairo_t* cairo, const TextRequest& request, double x, double y) const;
    // Draws the symbol with its box's top-left corner at (x, y); nothing for an unknown name.
    void drawSymbol(cairo_t* cairo, std::string_view symbol, double size, double x, double y) const;

    void clear() const;

    static constexpr std::size_t keptLayouts = 1024;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::ui
