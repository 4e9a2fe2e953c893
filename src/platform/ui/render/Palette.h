#pragma once
#include "platform/ui/tree/Color.h"
#include "platform/ui/tree/Environment.h"

namespace platform::ui {

// A colour ready to draw: sRGB components and opacity, 0...1.
struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
    friend constexpr bool operator==(RGBA, RGBA) = default;
};

// The named colours and styles for one appearance. Values follow the Mac's system colours
// closely enough to be recognised; they are not the platform's own tables.
class Palette {
public:
    Palette(ColorScheme scheme, RGBA accentLight, RGBA accentDark);

    RGBA resolve(const Color& color) const;
    RGBA resolve(const ShapeStyle& style) const;
    RGBA background() const { return background_; }
    ColorScheme scheme() const { return scheme_; }

private:
    ColorScheme scheme_;
    RGBA primary_, secondary_, background_, red_, orange_, accent_;
};

} // namespace platform::ui
