#pragma once
#include <cstdint>
#include <optional>

namespace platform::ui {

enum class Weight : std::uint8_t {
    ultraLight,
    thin,
    light,
    regular,
    medium,
    semibold,
    bold,
    heavy,
    black
};

// The text styles the widgets use, with the sizes and weights the platform gives them on the Mac.
enum class TextStyle : std::uint8_t { body, subheadline, footnote, headline, caption, caption2 };

// A font as the views ask for it: a text style or the system font at a size, optionally with a
// weight. The style's own size and weight apply where none is given.
struct Font {
    std::optional<TextStyle> style;   // none: the system font at `size`
    double size = 13;                 // only for the system font
    std::optional<Weight> fontWeight; // none: the style's weight (regular for the system font)

    static constexpr Font body() { return {TextStyle::body, 13, std::nullopt}; }
    static constexpr Font subheadline() { return {TextStyle::subheadline, 13, std::nullopt}; }
    static constexpr Font footnote() { return {TextStyle::footnote, 13, std::nullopt}; }
    static constexpr Font headline() { return {TextStyle::headline, 13, std::nullopt}; }
    static constexpr Font caption() { return {TextStyle::caption, 13, std::nullopt}; }
    static constexpr Font caption2() { return {TextStyle::caption2, 13, std::nullopt}; }
    static constexpr Font system(double size, std::optional<Weight> weight = std::nullopt) {
        return {std::nullopt, size, weight};
    }
    // Reads like the platform: Font::subheadline().weight(Weight::semibold).
    constexpr Font weight(Weight w) const {
        Font f = *this;
        f.fontWeight = w;
        return f;
    }

    // The point size and weight this font draws with.
    double pointSize() const;
    Weight resolvedWeight() const;

    friend constexpr bool operator==(const Font&, const Font&) = default;
};

const char* name(Weight);
const char* name(TextStyle);

} // namespace platform::ui
