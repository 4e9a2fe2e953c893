// The platform's names of the tree's values, as the JSON dump and the host write them.
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/Node.h"

#include <type_traits>

namespace platform::ui {

const char* name(HorizontalAlignment a) {
    switch (a) {
    case HorizontalAlignment::leading:
        return "leading";
    case HorizontalAlignment::center:
        return "center";
    case HorizontalAlignment::trailing:
        return "trailing";
    }
    return "center";
}

const char* name(VerticalAlignment a) {
    switch (a) {
    case VerticalAlignment::top:
        return "top";
    case VerticalAlignment::center:
        return "center";
    case VerticalAlignment::bottom:
        return "bottom";
    case VerticalAlignment::firstTextBaseline:
        return "firstTextBaseline";
    }
    return "center";
}

const char* name(Alignment a) {
    static const char* const names[4][3] = {
        {"topLeading", "top", "topTrailing"},
        {"leading", "center", "trailing"},
        {"bottomLeading", "bottom", "bottomTrailing"},
        {"leadingFirstTextBaseline", "centerFirstTextBaseline", "trailingFirstTextBaseline"},
    };
    int row = a.vertical == VerticalAlignment::top      ? 0
              : a.vertical == VerticalAlignment::center ? 1
              : a.vertical == VerticalAlignment::bottom ? 2
                                                        : 3;
    return names[row][static_cast<int>(a.horizontal)];
}

const char* name(TextAlignment a) {
    switch (a) {
    case TextAlignment::leading:
        return "leading";
    case TextAlignment::center:
        return "center";
    case TextAlignment::trailing:
        return "trailing";
    }
    return "leading";
}

const char* name(Color::Kind k) {
    switch (k) {
    case Color::Kind::primary:
        return "primary";
    case Color::Kind::secondary:
        return "secondary";
    case Color::Kind::white:
        return "white";
    case Color::Kind::red:
        return "red";
    case Color::Kind::orange:
        return "orange";
    case Color::Kind::accentColor:
        return "accentColor";
    case Color::Kind::sRGB:
        return "sRGB";
    }
    return "primary";
}

const char* name(ShapeStyle::Kind k) {
    switch (k) {
    case ShapeStyle::Kind::color:
        return "color";
    case ShapeStyle::Kind::primary:
        return "primary";
    case ShapeStyle::Kind::secondary:
        return "secondary";
    case ShapeStyle::Kind::background:
        return "background";
    }
    return "primary";
}

const char* name(Weight w) {
    static const char* const names[] = {"ultraLight", "thin", "light", "regular", "medium",
                                        "semibold",   "bold", "heavy", "black"};
    return names[static_cast<int>(w)];
}

const char* name(TextStyle s) {
    static const char* const names[] = {"body",     "subheadline", "footnote",
                                        "headline", "caption",     "caption2"};
    return names[static_cast<int>(s)];
}

const char* name(RoundedCornerStyle s) {
    return s == RoundedCornerStyle::continuous ? "continuous" : "circular";
}

const char* name(WidgetFamily f) {
    switch (f) {
    case WidgetFamily::systemSmall:
        return "systemSmall";
    case WidgetFamily::systemMedium:
        return "systemMedium";
    case WidgetFamily::systemLarge:
        return "systemLarge";
    }
    return "systemSmall";
}

const char* name(ColorScheme s) {
    return s == ColorScheme::dark ? "dark" : "light";
}

std::optional<WidgetFamily> widgetFamilyNamed(std::string_view text) {
    if (text == "systemSmall" || text == "small") return WidgetFamily::systemSmall;
    if (text == "systemMedium" || text == "medium") return WidgetFamily::systemMedium;
    if (text == "systemLarge" || text == "large") return WidgetFamily::systemLarge;
    return std::nullopt;
}

std::optional<ColorScheme> colorSchemeNamed(std::string_view text) {
    if (text == "light") return ColorScheme::light;
    if (text == "dark") return ColorScheme::dark;
    return std::nullopt;
}

const char* name(LayoutDirection d) {
    return d == LayoutDirection::rightToLeft ? "rtl" : "ltr";
}

std::optional<LayoutDirection> layoutDirectionNamed(std::string_view text) {
    if (text == "ltr") return LayoutDirection::leftToRight;
    if (text == "rtl") return LayoutDirection::rightToLeft;
    return std::nullopt;
}

const char* name(WidgetRenderingMode mode) {
    switch (mode) {
    case WidgetRenderingMode::fullColor:
        return "fullColor";
    case WidgetRenderingMode::accented:
        return "accented";
    case WidgetRenderingMode::vibrant:
        return "vibrant";
    }
    return "fullColor";
}

std::optional<WidgetRenderingMode> widgetRenderingModeNamed(std::string_view text) {
    for (auto mode : {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented,
                      WidgetRenderingMode::vibrant})
        if (text == name(mode)) return mode;
    return std::nullopt;
}

const char* name(const Modifier& m) {
    return std::visit(
        [](const auto& v) -> const char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, FixedFrame> || std::is_same_v<T, FlexibleFrame>)
                return "frame";
            else if constexpr (std::is_same_v<T, Padding>)
                return "padding";
            else if constexpr (std::is_same_v<T, FontModifier>)
                return "font";
            else if constexpr (std::is_same_v<T, ForegroundStyle>)
                return "foregroundStyle";
            else if constexpr (std::is_same_v<T, Fill>)
                return "fill";
            else if constexpr (std::is_same_v<T, StrokeBorder>)
                return "strokeBorder";
            else if constexpr (std::is_same_v<T, Background>)
                return "background";
            else if constexpr (std::is_same_v<T, Overlay>)
                return "overlay";
            else if constexpr (std::is_same_v<T, Offset>)
                return "offset";
            else if constexpr (std::is_same_v<T, LineLimit>)
                return "lineLimit";
            else if constexpr (std::is_same_v<T, MinimumScaleFactor>)
                return "minimumScaleFactor";
            else if constexpr (std::is_same_v<T, MonospacedDigit>)
                return "monospacedDigit";
            else if constexpr (std::is_same_v<T, MultilineTextAlignment>)
                return "multilineTextAlignment";
            else if constexpr (std::is_same_v<T, LayoutPriority>)
                return "layoutPriority";
            else if constexpr (std::is_same_v<T, Transition>)
                return "transition";
            else if constexpr (std::is_same_v<T, WidgetURL>)
                return "widgetURL";
            else if constexpr (std::is_same_v<T, WidgetAccentable>)
                return "widgetAccentable";
            else if constexpr (std::is_same_v<T, ContainerBackground>)
                return "containerBackground";
            else if constexpr (std::is_same_v<T, ContentShape>)
                return "contentShape";
            else
                return "buttonStyle";
        },
        m);
}

const char* Node::viewName() const {
    static const char* const names[] = {
        "VStack",  "HStack",    "ZStack",  "Spacer", "Text",   "Image",    "RoundedRectangle",
        "Capsule", "Rectangle", "ForEach", "Link",   "Button", "EmptyView"};
    static_assert(std::variant_size_v<Element> == std::size(names));
    return names[element.index()];
}

bool Node::isShape() const {
    return as<RoundedRectangleValues>() || as<CapsuleValues>() || as<RectangleValues>();
}

const std::string& IntentReference::parameter(std::string_view wanted) const {
    static const std::string none;
    for (auto& [key, value] : parameters)
        if (key == wanted) return value;
    return none;
}

// The sizes and weights the platform gives its text styles on the Mac (its typography tables);
// `body` is the default text size there.
double Font::pointSize() const {
    if (!style) return size;
    switch (*style) {
    case TextStyle::body:
        return 13;
    case TextStyle::subheadline:
        return 11;
    case TextStyle::footnote:
        return 10;
    case TextStyle::headline:
        return 13;
    case TextStyle::caption:
        return 10;
    case TextStyle::caption2:
        return 10;
    }
    return 13;
}

Weight Font::resolvedWeight() const {
    if (fontWeight) return *fontWeight;
    if (style == TextStyle::headline) return Weight::bold;
    if (style == TextStyle::caption2) return Weight::medium;
    return Weight::regular;
}

} // namespace platform::ui
