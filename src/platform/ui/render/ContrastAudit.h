#pragma once
#include "platform/ui/render/DisplayList.h"

#include <string>
#include <vector>

namespace platform::ui {

// The contrast ratio of two opaque colours (WCAG 2.2): (L1 + 0.05) / (L2 + 0.05), lighter over
// darker, from 1 to 21.
double contrastRatio(RGBA a, RGBA b);
// The WCAG relative luminance of an sRGB colour (its components linearised), 0 to 1.
double relativeLuminance(RGBA color);

// A text, symbol or outline of a picture that does not stand out enough from what is drawn
// behind it.
struct LowContrast {
    enum class Kind : std::uint8_t { text, symbol, outline };
    Kind kind = Kind::text;
    std::string what; // the text, or the symbol's name
    Rect frame;       // in widget points
    RGBA foreground;  // as seen: composited over what is behind
    RGBA background;  // what is behind, as seen
    double ratio = 1;
    double needed = 4.5;      // 4.5 for text, 3 for large text, symbols and outlines
    bool givenColour = false; // drawn in a colour the content gave as a value, not a named one
};

// Every text, symbol and inner-stroked outline of the picture whose contrast with what is behind
// it falls short: 4.5:1 for text, 3:1 for large text (18 points, or 14 bold) and for symbols and
// outlines. What is behind is every fill drawn earlier under the middle of the step's frame, over
// `desktop` (what shows through a picture that is not opaque).
std::vector<LowContrast> lowContrast(const DisplayList& list, RGBA desktop);

const char* name(LowContrast::Kind kind);

} // namespace platform::ui
