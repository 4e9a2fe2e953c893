#pragma once
#include <cstdint>

namespace platform::ui {

// A colour as the views name it. Named colours follow the appearance (light or dark) and the
// host's accent colour; the renderer resolves them. sRGB colours are fixed.
struct Color {
    enum class Kind : std::uint8_t { primary, secondary, white, red, orange, accentColor, sRGB };

    Kind kind = Kind::primary;
    double r = 0, g = 0, b = 0; // sRGB components 0...1, only for sRGB
    double alpha = 1;           // the opacity, 0...1

    static constexpr Color primary() { return {Kind::primary}; }
    static constexpr Color secondary() { return {Kind::secondary}; }
    static constexpr Color white() { return {Kind::white}; }
    static constexpr Color red() { return {Kind::red}; }
    static constexpr Color orange() { return {Kind::orange}; }
    static constexpr Color accentColor() { return {Kind::accentColor}; }
    static constexpr Color sRGB(double red, double green, double blue, double opacity = 1) {
        return {Kind::sRGB, red, green, blue, opacity};
    }

    // The same colour at `amount` times its opacity, as the platform's opacity(_:) does.
    constexpr Color opacity(double amount) const {
        Color c = *this;
        c.alpha *= amount;
        return c;
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// What fills text, symbols and shapes: a colour, or one of the hierarchical styles (primary,
// secondary) or the background style, which the renderer resolves per appearance.
struct ShapeStyle {
    enum class Kind : std::uint8_t { color, primary, secondary, background };

    Kind kind = Kind::primary;
    Color color{};

    static constexpr ShapeStyle primary() { return {Kind::primary}; }
    static constexpr ShapeStyle secondary() { return {Kind::secondary}; }
    static constexpr ShapeStyle background() { return {Kind::background}; }
    constexpr ShapeStyle(Kind k = Kind::primary, Color c = {}) : kind(k), color(c) {}
    // A colour is a style, as on the platform.
    constexpr ShapeStyle(Color c) : kind(Kind::color), color(c) {}

    friend constexpr bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
};

const char* name(Color::Kind);
const char* name(ShapeStyle::Kind);

} // namespace platform::ui
