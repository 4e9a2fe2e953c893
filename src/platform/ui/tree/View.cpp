#include "platform/ui/tree/View.h"

namespace platform::ui {

namespace {

const NodePtr& emptyNode() {
    static const NodePtr empty = std::make_shared<const Node>(Node{EmptyValues{}, {}, {}, {}});
    return empty;
}

std::vector<NodePtr> nodesOf(std::vector<View> views) {
    std::vector<NodePtr> nodes;
    nodes.reserve(views.size());
    for (auto& v : views)
        if (!v.isEmpty()) nodes.push_back(std::move(v).node());
    return nodes;
}

} // namespace

View::View() : node_(emptyNode()) {}

View::View(Element element, std::vector<View> children)
    : node_(
          std::make_shared<Node>(Node{std::move(element), {}, {}, nodesOf(std::move(children))})) {}

// A node that this view alone holds may be edited; any other is copied first, so that views
// handed out earlier never change.
Node& View::own() {
    if (node_.use_count() != 1 || node_ == emptyNode()) node_ = std::make_shared<Node>(*node_);
    return const_cast<Node&>(*node_);
}

View View::modified(Modifier modifier) const& {
    View copy = *this;
    return std::move(copy).modified(std::move(modifier));
}

View View::modified(Modifier modifier) && {
    own().modifiers.push_back(std::move(modifier));
    return std::move(*this);
}

View View::component(std::string typeName) const& {
    View copy = *this;
    return std::move(copy).component(std::move(typeName));
}

View View::component(std::string typeName) && {
    own().component = std::move(typeName);
    return std::move(*this);
}

#define LARKSPIN_MODIFIER(signature, value)                                                        \
    View View::signature const& {                                                                  \
        return modified(value);                                                                    \
    }                                                                                              \
    View View::signature&& {                                                                       \
        return std::move(*this).modified(value);                                                   \
    }

LARKSPIN_MODIFIER(frame(std::optional<double> width, std::optional<double> height,
                        Alignment alignment),
                  (FixedFrame{width, height, alignment}))
LARKSPIN_MODIFIER(frame(FlexibleFrame frame), frame)
LARKSPIN_MODIFIER(padding(double amount), (Padding{Edges::all(), amount}))
LARKSPIN_MODIFIER(padding(Edges edges, double amount), (Padding{edges, amount}))
LARKSPIN_MODIFIER(font(Font font), FontModifier{font})
LARKSPIN_MODIFIER(foregroundStyle(ShapeStyle style), ForegroundStyle{style})
LARKSPIN_MODIFIER(fill(ShapeStyle style), Fill{style})
LARKSPIN_MODIFIER(strokeBorder(ShapeStyle style, double lineWidth),
                  (StrokeBorder{style, lineWidth}))
LARKSPIN_MODIFIER(background(View view, Alignment alignment),
                  (Background{std::move(view).node(), alignment}))
LARKSPIN_MODIFIER(background(ShapeStyle style, View shape),
                  (Background{std::move(shape).fill(style).node(), Alignment::center()}))
LARKSPIN_MODIFIER(overlay(View view, Alignment alignment),
                  (Overlay{std::move(view).node(), alignment}))
LARKSPIN_MODIFIER(offset(double x, double y), (Offset{x, y}))
LARKSPIN_MODIFIER(lineLimit(std::optional<int> lines), LineLimit{lines})
LARKSPIN_MODIFIER(minimumScaleFactor(double factor), MinimumScaleFactor{factor})
LARKSPIN_MODIFIER(monospacedDigit(), MonospacedDigit{})
LARKSPIN_MODIFIER(multilineTextAlignment(TextAlignment alignment),
                  MultilineTextAlignment{alignment})
LARKSPIN_MODIFIER(layoutPriority(double priority), LayoutPriority{priority})
LARKSPIN_MODIFIER(transition(Transition transition), transition)
LARKSPIN_MODIFIER(widgetURL(std::string url), WidgetURL{std::move(url)})
LARKSPIN_MODIFIER(widgetAccentable(bool accentable), WidgetAccentable{accentable})
LARKSPIN_MODIFIER(containerBackground(ShapeStyle style), ContainerBackground{style})
LARKSPIN_MODIFIER(contentShape(ContentShape shape), shape)
LARKSPIN_MODIFIER(buttonStyle(ButtonStyle style), style)

#undef LARKSPIN_MODIFIER

View VStack(HorizontalAlignment alignment, std::optional<double> spacing,
            std::vector<View> children) {
    return View(VStackValues{alignment, spacing}, std::move(children));
}

View HStack(VerticalAlignment alignment, std::optional<double> spacing,
            std::vector<View> children) {
    return View(HStackValues{alignment, spacing}, std::move(children));
}

View ZStack(Alignment alignment, std::vector<View> children) {
    return View(ZStackValues{alignment}, std::move(children));
}

View Spacer(std::optional<double> minLength) {
    return View(SpacerValues{minLength});
}

View Text(std::string verbatim) {
    return View(TextValues{std::move(verbatim), true, {}, {}});
}

View LocalizedText(std::string key, std::vector<std::string> arguments,
                   std::string translatedFormat) {
    std::string shown =
        formatLocalized(translatedFormat.empty() ? key : translatedFormat, arguments);
    return View(TextValues{std::move(shown), false, std::move(key), std::move(arguments)});
}

View Image(std::string symbol) {
    return View(ImageValues{std::move(symbol)});
}

View RoundedRectangle(double cornerRadius, RoundedCornerStyle style) {
    return View(RoundedRectangleValues{cornerRadius, style});
}

View Capsule(RoundedCornerStyle style) {
    return View(CapsuleValues{style});
}

View Rectangle() {
    return View(RectangleValues{});
}

View ForEach(std::vector<std::pair<std::string, View>> identifiedChildren) {
    ForEachValues values;
    std::vector<View> children;
    for (auto& [id, child] : identifiedChildren) {
        if (child.isEmpty()) continue;
        values.ids.push_back(std::move(id));
        children.push_back(std::move(child));
    }
    return View(std::move(values), std::move(children));
}

View Link(std::string url, View label) {
    return View(LinkValues{std::move(url)}, {std::move(label)});
}

View Button(IntentReference intent, View label) {
    return View(ButtonValues{std::move(intent)}, {std::move(label)});
}

View EmptyView() {
    return View();
}

// The platform's localised strings take printf-like formats; these are the specifiers that views
// here use. Arguments arrive as text already (a count's decimal digits, a text as is).
std::string formatLocalized(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'q'))
            ++j;
        if (j < format.size() &&
            (format[j] == 'd' || format[j] == 'i' || format[j] == 'u' || format[j] == '@')) {
            if (next < arguments.size()) out += arguments[next];
            ++next;
            i = j;
            continue;
        }
        out += format[i];
    }
    return out;
}

} // namespace platform::ui
