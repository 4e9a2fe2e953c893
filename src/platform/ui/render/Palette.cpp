#include "platform/ui/render/Palette.h"

namespace platform::ui {

Palette::Palette(ColorScheme scheme, RGBA accentLight, RGBA accentDark) : scheme_(scheme) {
    const bool dark = scheme == ColorScheme::dark;
    // Label colours are black or white at partial opacity, as on the Mac. Secondary text, red and
    // orange take the Mac's higher-contrast values where the usual ones fall short of 4.5:1 for
    // small text (3:1 for symbols) on the widget's background.
    primary_ = dark ? RGBA{1, 1, 1, 0.85} : RGBA{0, 0, 0, 0.85};
    secondary_ = dark ? RGBA{1, 1, 1, 0.55} : RGBA{0, 0, 0, 0.55};
    background_ = dark ? RGBA{0.145, 0.145, 0.153, 1} : RGBA{1, 1, 1, 1};
    red_ = dark ? RGBA{1, 0.412, 0.38, 1} : RGBA{0.843, 0, 0.082, 1};
    orange_ = dark ? RGBA{1, 0.624, 0.039, 1} : RGBA{0.788, 0.204, 0, 1};
    accent_ = dark ? accentDark : accentLight;
}

RGBA Palette::resolve(const Color& color) const {
    RGBA c;
    switch (color.kind) {
    case Color::Kind::primary:
        c = primary_;
        break;
    case Color::Kind::secondary:
        c = secondary_;
        break;
    case Color::Kind::white:
        c = {1, 1, 1, 1};
        break;
    case Color::Kind::red:
        c = red_;
        break;
    case Color::Kind::orange:
        c = orange_;
        break;
    case Color::Kind::accentColor:
        c = accent_;
        break;
    case Color::Kind::sRGB:
        c = {color.r, color.g, color.b, 1};
        break;
    }
    c.a *= color.alpha;
    return c;
}

RGBA Palette::resolve(const ShapeStyle& style) const {
    switch (style.kind) {
    case ShapeStyle::Kind::color:
        return resolve(style.color);
    case ShapeStyle::Kind::primary:
        return primary_;
    case ShapeStyle::Kind::secondary:
        return secondary_;
    case ShapeStyle::Kind::background:
        return background_;
    }
    return primary_;
}

} // namespace platform::ui
