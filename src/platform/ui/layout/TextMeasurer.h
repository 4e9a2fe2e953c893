#pragma once
#include "platform/ui/tree/Font.h"
#include "platform/ui/tree/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// One text to set: its font (size after any shrinking, weight, tabular digits), the width to wrap
// within (none: one line per paragraph) and the most lines it may take (none: no limit). What
// does not fit is cut at the end of the last line with an ellipsis.
struct TextRequest {
    std::string_view text;
    double size = 13;
    Weight weight = Weight::regular;
    bool tabularDigits = false;
    std::optional<double> width{};
    std::optional<int> maxLines{};
    TextAlignment alignment = TextAlignment::leading; // by the widget's edges: leading is left
    // The line's direction, which a text with no letters of its own ("!! ") takes.
    bool rightToLeft = false;
};

struct TextMetrics {
    double width = 0;         // of the widest line set, at most the width offered
    double height = 0;        // lines times the line height
    double firstBaseline = 0; // from the top
    int lines = 0;
    bool truncated = false; // something was cut off
    std::string shown;      // the text as set, when the measurer knows it (for dumps)
};

// A symbol image drawn in a font: its box and its baseline from the top.
struct SymbolMetrics {
    double width = 0, height = 0, baseline = 0;
};

// How the layout engine learns the size of texts and symbols; it never sees a font itself.
// The renderer's measurer sets texts with the real font; tests use a fixed advance.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextMetrics measureText(const TextRequest& request) const = 0;
    virtual double lineHeight(double size, Weight weight) const = 0;
    virtual SymbolMetrics measureSymbol(std::string_view symbol, double size,
                                        Weight weight) const = 0;
};

// Every character advances by `advance` times the font size; lines are 1.2 times the size tall
// with the baseline at 0.9 times it; symbols are squares of the font size. Wraps at blanks and
// cuts with "…" (one character wide). Exact numbers make layout tests readable.
class FixedAdvanceTextMeasurer final : public TextMeasurer {
public:
    explicit FixedAdvanceTextMeasurer(double advance = 0.5) : advance_(advance) {}
    TextMetrics measureText(const TextRequest& request) const override;
    double lineHeight(double size, Weight) const override { return size * 1.2; }
    SymbolMetrics measureSymbol(std::string_view, double size, Weight) const override {
        return {size, size, size * 0.9};
    }

private:
    double advance_;
};

} // namespace platform::ui
