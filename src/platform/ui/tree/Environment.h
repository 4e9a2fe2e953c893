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

// What the host tells the content views about where they are drawn.
struct Environment {
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    ColorScheme colorScheme = ColorScheme::light;
    LayoutDirection layoutDirection = LayoutDirection::leftToRight;

    friend constexpr bool operator==(Environment, Environment) = default;
};

const char* name(WidgetFamily);                                  // "systemSmall", ...
const char* name(ColorScheme);                                   // "light", "dark"
std::optional<WidgetFamily> widgetFamilyNamed(std::string_view); // "systemSmall" or "small"
std::optional<ColorScheme> colorSchemeNamed(std::string_view);
const char* name(LayoutDirection); // "ltr", "rtl"
std::optional<LayoutDirection> layoutDirectionNamed(std::string_view);

} // namespace platform::ui
