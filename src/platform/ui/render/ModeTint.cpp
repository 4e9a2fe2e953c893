#include "platform/ui/render/ModeTint.h"

namespace platform::ui {

namespace {

RGBA mix(RGBA a, RGBA b, double amount) {
    return {a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount,
            a.a + (b.a - a.a) * amount};
}

} // namespace

double luminance(RGBA c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

ModeTint::ModeTint(WidgetRenderingMode mode, const Palette& palette) : mode_(mode) {
    const bool dark = palette.scheme() == ColorScheme::dark;
    accent_ = palette.resolve(Color::accentColor());
    // The tints the desktop uses are not published; these keep text readable on the backdrop.
    defaultTint_ = dark ? RGBA{1, 1, 1, 1} : RGBA{0.11, 0.11, 0.13, 1};
    const RGBA base = dark ? RGBA{0.09, 0.09, 0.10, 1} : RGBA{0.95, 0.95, 0.96, 1};
    accentedBackdrop_ = mix(base, {accent_.r, accent_.g, accent_.b, 1}, 0.18);
    material_ = dark ? RGBA{0.22, 0.22, 0.22, 0.6} : RGBA{0.86, 0.86, 0.86, 0.6};
}

RGBA ModeTint::apply(RGBA c, bool accentable) const {
    switch (mode_) {
    case WidgetRenderingMode::fullColor:
        return c;
    case WidgetRenderingMode::accented: {
        const RGBA& tint = accentable ? accent_ : defaultTint_;
        return {tint.r, tint.g, tint.b, tint.a * c.a};
    }
    case WidgetRenderingMode::vibrant: {
        const double l = luminance(c);
        return {l, l, l, c.a};
    }
    }
    return c;
}

std::optional<RGBA> ModeTint::backdrop(RGBA own, bool showsOwn) const {
    // The widget's own background keeps its colour unless everything turns monochrome.
    if (showsOwn) return mode_ == WidgetRenderingMode::vibrant ? apply(own, false) : own;
    switch (mode_) {
    case WidgetRenderingMode::fullColor:
        return std::nullopt;
    case WidgetRenderingMode::accented:
        return accentedBackdrop_;
    case WidgetRenderingMode::vibrant:
        return material_;
    }
    return std::nullopt;
}

} // namespace platform::ui
