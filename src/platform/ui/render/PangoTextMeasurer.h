#pragma once
#include "platform/ui/layout/TextMeasurer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform::ui {

// One stretch of a set text drawn in one font and one direction.
struct TextRun {
    std::string font;                  // the family that draws it
    std::size_t start = 0, length = 0; // in bytes of the text
    bool rightToLeft = false;
    bool colour = false; // drawn in a colour font (emoji)
    int glyphs = 0;      // a sequence joined by the font (a flag, a ZWJ family) is one
    int missing = 0;     // characters no text font has, drawn as boxes
};

// Sets texts with Pango (HarfBuzz shaping, bidirectional text in each run's own direction) in
// Inter with the Noto fonts as fallback for other scripts and emoji (TextFonts.h), and symbols in
// the icon font, at 72 dots per inch so that one unit is one point. A text is measured with the
// fonts it is drawn with, fallback included. Layouts are kept between measuring and
// drawing, and between pictures (the pictures of one entry set the same texts again and again),
// so that a text is set once; at most `keptLayouts` are kept, and clear() drops them all
// (symbols are kept).
//
// Not safe for use from several threads at once: give each thread its own.
class PangoTextMeasurer final : public TextMeasurer {
public:
    // `locale` ("ja_JP", "" for none) picks the shapes of Han characters and the language that
    // texts are shaped in.
    explicit PangoTextMeasurer(std::string_view locale = {});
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

    // The runs of the text as set for the request, line by line, each line left to right.
    std::vector<TextRun> runs(const TextRequest& request) const;
    // The characters of the whole text that no text font has (whatever the request cuts off).
    int missingGlyphs(std::string_view text, double size, Weight weight) const;

    void clear() const;

    static constexpr std::size_t keptLayouts = 1024;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::ui
