#pragma once
#include "platform/ui/tree/Node.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// A view value: one node of a tree under construction. Modifiers return a new view and leave the
// one they were called on as it was, so a view reads as on the platform:
//
//     Text(title).font(Font::subheadline().weight(Weight::semibold)).lineLimit(1)
//
// A view built by a chain of calls owns its node alone, so the chain edits it in place rather
// than copying at every step.
class View {
public:
    View(); // nothing: stacks leave it out
    explicit View(Element element, std::vector<View> children = {});

    const NodePtr& node() const& { return node_; }
    NodePtr node() && { return std::move(node_); }
    bool isEmpty() const { return node_->isEmpty(); }

    // The type name of the system's own view whose root this is.
    View component(std::string typeName) const&;
    View component(std::string typeName) &&;

    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center()) const&;
    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center()) &&;
    View frame(FlexibleFrame frame) const&;
    View frame(FlexibleFrame frame) &&;
    View padding(double amount) const&;
    View padding(double amount) &&;
    View padding(Edges edges, double amount) const&;
    View padding(Edges edges, double amount) &&;
    View font(Font font) const&;
    View font(Font font) &&;
    View foregroundStyle(ShapeStyle style) const&;
    View foregroundStyle(ShapeStyle style) &&;
    View fill(ShapeStyle style) const&;
    View fill(ShapeStyle style) &&;
    View strokeBorder(ShapeStyle style, double lineWidth) const&;
    View strokeBorder(ShapeStyle style, double lineWidth) &&;
    View background(View view, Alignment alignment = Alignment::center()) const&;
    View background(View view, Alignment alignment = Alignment::center()) &&;
    // background(style, in: shape): the shape filled with the style, behind the view.
    View background(ShapeStyle style, View shape) const&;
    View background(ShapeStyle style, View shape) &&;
    View overlay(View view, Alignment alignment = Alignment::center()) const&;
    View overlay(View view, Alignment alignment = Alignment::center()) &&;
    View offset(double x, double y) const&;
    View offset(double x, double y) &&;
    View lineLimit(std::optional<int> lines) const&;
    View lineLimit(std::optional<int> lines) &&;
    View minimumScaleFactor(double factor) const&;
    View minimumScaleFactor(double factor) &&;
    View monospacedDigit() const&;
    View monospacedDigit() &&;
    View multilineTextAlignment(TextAlignment alignment) const&;
    View multilineTextAlignment(TextAlignment alignment) &&;
    View layoutPriority(double priority) const&;
    View layoutPriority(double priority) &&;
    View transition(Transition transition) const&;
    View transition(Transition transition) &&;
    View widgetURL(std::string url) const&;
    View widgetURL(std::string url) &&;
    View widgetAccentable(bool accentable = true) const&;
    View widgetAccentable(bool accentable = true) &&;
    View containerBackground(ShapeStyle style) const&;
    View containerBackground(ShapeStyle style) &&;
    View contentShape(ContentShape shape = {}) const&;
    View contentShape(ContentShape shape = {}) &&;
    View buttonStyle(ButtonStyle style = {}) const&;
    View buttonStyle(ButtonStyle style = {}) &&;

    // Any modifier, as a value.
    View modified(Modifier modifier) const&;
    View modified(Modifier modifier) &&;

private:
    Node& own();
    std::shared_ptr<const Node> node_;
};

// Transitions by name, as the platform offers them.
namespace transitions {
inline constexpr Transition opacity() {
    return {Transition::Kind::opacity, 1};
}
inline constexpr Transition opacityScale(double scale) {
    return {Transition::Kind::opacityScale, scale};
}
} // namespace transitions

// A missing spacing means the platform's default between each pair of children.
View VStack(HorizontalAlignment alignment, std::optional<double> spacing,
            std::vector<View> children);
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
View ZStack(Alignment alignment, std::vector<View> children);
View Spacer(std::optional<double> minLength = std::nullopt);
// A text shown as given.
View Text(std::string verbatim);
// A localisable text: `key` is the format as written ("%lld"), `arguments` its arguments, and
// `translatedFormat` the format the string table gives for the key (the key itself when none).
// Understands %lld, %ld, %d, %@ and %%.
View LocalizedText(std::string key, std::vector<std::string> arguments,
                   std::string translatedFormat = {});
View Image(std::string symbol);
View RoundedRectangle(double cornerRadius,
                      RoundedCornerStyle style = RoundedCornerStyle::continuous);
View Capsule(RoundedCornerStyle style = RoundedCornerStyle::continuous);
View Rectangle();
View ForEach(std::vector<std::pair<std::string, View>> identifiedChildren);
View Link(std::string url, View label);
View Button(IntentReference intent, View label);
View EmptyView();

// One child per item of `items`, identified by `idOf(item)` and built by `build(item)`.
template <class Items, class IdOf, class Build>
View ForEach(const Items& items, IdOf idOf, Build build) {
    std::vector<std::pair<std::string, View>> children;
    for (const auto& item : items)
        children.emplace_back(std::string(idOf(item)), build(item));
    return ForEach(std::move(children));
}

// Fills a format as the platform's localised strings do, for the specifiers views use.
std::string formatLocalized(std::string_view format, const std::vector<std::string>& arguments);

} // namespace platform::ui
