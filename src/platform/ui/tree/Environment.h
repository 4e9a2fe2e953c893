#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::ui {

// The size class of a placed widget.
enum class WidgetFamily : std::uint8_t { systemSmall, systemMedium, systemLarge };
enum class ColorScheme : std::uint8_t { light, dark };

// What the host tells the content views about where they are drawn.
struct Environment {
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    ColorScheme colorScheme = ColorScheme::light;

    friend constexpr bool operator==(Environment, Environment) = default;
};

const char* name(WidgetFamily);                                  // "systemSmall", ...
const char* name(ColorScheme);                                   // "light", "dark"
std::optional<WidgetFamily> widgetFamilyNamed(std::string_view); // "systemSmall" or "small"
std::optional<ColorScheme> colorSchemeNamed(std::string_view);

} // namespace platform::ui
