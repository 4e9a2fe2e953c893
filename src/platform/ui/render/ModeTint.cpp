#include "platform/ui/render/ModeTint.h"

#include "platform/ui/render/ContrastAudit.h"

#include <cmath>

namespace platform::ui {

namespace {

RGBA mix(RGBA a, RGBA b, double amount) {
    return {a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount,
            a.a + (b.a - a.a) * amount};
}

double encoded(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// The colour moved towards `towards` in small steps until it reads as text on `backdrop`.
RGBA legibleOn(RGBA color, RGBA backdrop, RGBA towards) {
    constexpr double textContrast = 4.5;
    RGBA shown = color;
    for (int step = 1; step <= 50 && contrastRatio(shown, backdrop) < textContrast; ++step)
        shown = mix(color, towards, step * 0.02);
    return shown;
}

} // namespace

RGBA greyOfSameLuminance(RGBA c) {
    const double g = encoded(relativeLuminance(c));
    return {g, g, g, c.a};
}

ModeTint::ModeTint(WidgetRenderingMode mode, const Palette& palette) : mode_(mode) {
    const bool dark = palette.scheme() == ColorScheme::dark;
    const RGBA accent = palette.resolve(Color::accentColor());
    // The tints the desktop uses are not published; these keep text readable on the backdrop.
    defaultTint_ = dark ? RGBA{1, 1, 1, 1} : RGBA{0.11, 0.11, 0.13, 1};
    const RGBA base = dark ? RGBA{0.09, 0.09, 0.10, 1} : RGBA{0.97, 0.97, 0.98, 1};
    accentedBackdrop_ = mix(base, {accent.r, accent.g, accent.b, 1}, dark ? 0.18 : 0.10);
    accent_ = legibleOn({accent.r, accent.g, accent.b, 1}, accentedBackdrop_,
                        dark ? RGBA{1, 1, 1, 1} : RGBA{0, 0, 0, 1});
    material_ = dark ? RGBA{0.22, 0.22, 0.22, 0.6} : RGBA{0.92, 0.92, 0.92, 0.6};
}

RGBA ModeTint::apply(RGBA c, bool accentable, bool ink) const {
    switch (mode_) {
    case WidgetRenderingMode::fullColor:
        return c;
    case WidgetRenderingMode::accented: {
        const RGBA& tint = accentable ? accent_ : defaultTint_;
        const double opacity = ink ? 0.5 + 0.5 * c.a : c.a;
        return {tint.r, tint.g, tint.b, tint.a * opacity};
    }
    case WidgetRenderingMode::vibrant:
        return greyOfSameLuminance(c);
    }
    return c;
}

RGBA ModeTint::applyOnSolid(RGBA c, bool accentable, RGBA behind) const {
    if (mode_ != WidgetRenderingMode::accented) return apply(c, accentable);
    return {behind.r, behind.g, behind.b, c.a};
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
