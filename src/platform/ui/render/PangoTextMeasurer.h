#pragma once
#include "platform/ui/layout/TextMeasurer.h"

#include <memory>

typedef struct _cairo cairo_t;

namespace platform::ui {

// Sets texts with Pango (HarfBuzz shaping) in the Inter font, and symbols in the icon font, at
// 72 dots per inch so that one unit is one point. Layouts are kept between measuring and
// drawing so that a text is set once per picture; clear() drops them (symbols are kept).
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::ui
