// The platform's names of the tree's values, as the JSON dump and the host write them and the
// command line and the preview page read them: one table per enum.
#include "platform/foundation/text/NameTable.h"
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/Node.h"

#include <type_traits>

namespace platform::ui {

namespace {

constexpr Named<HorizontalAlignment> horizontalAlignments[] = {
    {HorizontalAlignment::leading, "leading"},
    {HorizontalAlignment::center, "center"},
    {HorizontalAlignment::trailing, "trailing"}};

constexpr Named<VerticalAlignment> verticalAlignments[] = {
    {VerticalAlignment::top, "top"},
    {VerticalAlignment::center, "center"},
    {VerticalAlignment::bottom, "bottom"},
    {VerticalAlignment::firstTextBaseline, "firstTextBaseline"}};

constexpr Named<TextAlignment> textAlignments[] = {{TextAlignment::leading, "leading"},
                                                   {TextAlignment::center, "center"},
                                                   {TextAlignment::trailing, "trailing"}};

constexpr Named<Color::Kind> colorKinds[] = {
    {Color::Kind::primary, "primary"}, {Color::Kind::secondary, "secondary"},
    {Color::Kind::white, "white"},     {Color::Kind::red, "red"},
    {Color::Kind::orange, "orange"},   {Color::Kind::accentColor, "accentColor"},
    {Color::Kind::sRGB, "sRGB"}};

constexpr Named<ShapeStyle::Kind> shapeStyleKinds[] = {
    {ShapeStyle::Kind::color, "color"},
    {ShapeStyle::Kind::primary, "primary"},
    {ShapeStyle::Kind::secondary, "secondary"},
    {ShapeStyle::Kind::background, "background"}};

constexpr Named<Weight> weights[] = {{Weight::ultraLight, "ultraLight"},
                                     {Weight::thin, "thin"},
                                     {Weight::light, "light"},
                                     {Weight::regular, "regular"},
                                     {Weight::medium, "medium"},
                                     {Weight::semibold, "semibold"},
                                     {Weight::bold, "bold"},
                                     {Weight::heavy, "heavy"},
                                     {Weight::black, "black"}};

constexpr Named<TextStyle> textStyles[] = {
    {TextStyle::body, "body"},         {TextStyle::subheadline, "subheadline"},
    {TextStyle::footnote, "footnote"}, {TextStyle::headline, "headline"},
    {TextStyle::caption, "caption"},   {TextStyle::caption2, "caption2"}};

constexpr Named<RoundedCornerStyle> cornerStyles[] = {
    {RoundedCornerStyle::circular, "circular"}, {RoundedCornerStyle::continuous, "continuous"}};

constexpr Named<WidgetFamily> widgetFamilies[] = {{WidgetFamily::systemSmall, "systemSmall"},
                                                  {WidgetFamily::systemMedium, "systemMedium"},
                                                  {WidgetFamily::systemLarge, "systemLarge"}};
// What people type for a family: the platform's name without "system".
constexpr Named<WidgetFamily> widgetFamilyShortNames[] = {{WidgetFamily::systemSmall, "small"},
                                                          {WidgetFamily::systemMedium, "medium"},
                                                          {WidgetFamily::systemLarge, "large"}};

constexpr Named<ColorScheme> colorSchemes[] = {{ColorScheme::light, "light"},
                                               {ColorScheme::dark, "dark"}};

constexpr Named<LayoutDirection> layoutDirections[] = {{LayoutDirection::leftToRight, "ltr"},
                                                       {LayoutDirection::rightToLeft, "rtl"}};

constexpr Named<WidgetRenderingMode> renderingModes[] = {
    {WidgetRenderingMode::fullColor, "fullColor"},
    {WidgetRenderingMode::accented, "accented"},
    {WidgetRenderingMode::vibrant, "vibrant"}};

} // namespace

const char* name(HorizontalAlignment a) {
    return nameIn(horizontalAlignments, a);
}

const char* name(VerticalAlignment a) {
    return nameIn(verticalAlignments, a);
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
    return nameIn(textAlignments, a);
}

const char* name(Color::Kind k) {
    return nameIn(colorKinds, k);
}

const char* name(ShapeStyle::Kind k) {
    return nameIn(shapeStyleKinds, k);
}

const char* name(Weight w) {
    return nameIn(weights, w);
}

const char* name(TextStyle s) {
    return nameIn(textStyles, s);
}

const char* name(RoundedCornerStyle s) {
    return nameIn(cornerStyles, s);
}

const char* name(WidgetFamily f) {
    return nameIn(widgetFamilies, f);
}

const char* shortName(WidgetFamily f) {
    return nameIn(widgetFamilyShortNames, f);
}

std::optional<WidgetFamily> widgetFamilyNamed(std::string_view text) {
    if (auto family = valueNamed(widgetFamilies, text)) return family;
    return valueNamed(widgetFamilyShortNames, text);
}

const char* name(ColorScheme s) {
    return nameIn(colorSchemes, s);
}

std::optional<ColorScheme> colorSchemeNamed(std::string_view text) {
    return valueNamed(colorSchemes, text);
}

const char* name(LayoutDirection d) {
    return nameIn(layoutDirections, d);
}

std::optional<LayoutDirection> layoutDirectionNamed(std::string_view text) {
    return valueNamed(layoutDirections, text);
}

const char* name(WidgetRenderingMode mode) {
    return nameIn(renderingModes, mode);
}

std::optional<WidgetRenderingMode> widgetRenderingModeNamed(std::string_view text) {
    return valueNamed(renderingModes, text);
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

} // namespace platform::ui
