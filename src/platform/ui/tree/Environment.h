#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::ui {

// The size class of a placed widget.
enum class WidgetFamily : std::uint8_t { systemSmall, systemMedium, systemLarge };
enum class ColorScheme : std::uint8_t { light, dark };
// Which way the widget reads: in rightToLeft the leading edge is the right one.
enum class LayoutDirection : std::uint8_t { leftToRight, rightToLeft };
// How the desktop shows widgets: in their own colours; tinted, with the views marked accentable in
// the accent colour and the rest in one default tint; or vibrant, luminance only, as the desktop
// does when another window is in front.
enum class WidgetRenderingMode : std::uint8_t { fullColor, accented, vibrant };

// What the host tells the content views about where they are drawn.
struct Environment {
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    ColorScheme colorScheme = ColorScheme::light;
    WidgetRenderingMode widgetRenderingMode = WidgetRenderingMode::fullColor;
    // Whether the host draws the widget's own container background; in the tinted modes it
    // draws its own backdrop instead.
    bool showsWidgetContainerBackground = true;
    // Set by the host: the user's language, or as the host was told.
    LayoutDirection layoutDirection = LayoutDirection::leftToRight;

    friend constexpr bool operator==(Environment, Environment) = default;
};

const char* name(WidgetFamily);        // "systemSmall", ...
const char* name(ColorScheme);         // "light", "dark"
const char* name(WidgetRenderingMode); // "fullColor", "accented", "vibrant"
const char* shortName(WidgetFamily);   // "small", ...
std::optional<WidgetFamily> widgetFamilyNamed(std::string_view); // "systemSmall" or "small"
std::optional<ColorScheme> colorSchemeNamed(std::string_view);
const char* name(LayoutDirection); // "ltr", "rtl"
std::optional<LayoutDirection> layoutDirectionNamed(std::string_view);
std::optional<WidgetRenderingMode> widgetRenderingModeNamed(std::string_view);

// The environment the host gives a widget shown in `mode`: the container background only in full
// colour.
constexpr Environment environmentFor(WidgetFamily family, ColorScheme scheme,
                                     WidgetRenderingMode mode = WidgetRenderingMode::fullColor,
                                     LayoutDirection direction = LayoutDirection::leftToRight) {
    return {family, scheme, mode, mode == WidgetRenderingMode::fullColor, direction};
}

} // namespace platform::ui
