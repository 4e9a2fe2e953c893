#pragma once
#include "platform/ui/tree/Color.h"
#include "platform/ui/tree/Font.h"
#include "platform/ui/tree/Geometry.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform::ui {

struct Node;
using NodePtr = std::shared_ptr<const Node>;

// One modifier per struct. A node's modifiers apply in order: the first wraps the element, each
// later one wraps what came before, as chained modifiers do on the platform. Modifiers that set
// text and colour (font, foregroundStyle, lineLimit, ...) pass down to everything inside them,
// and the one nearest to a view wins.

// frame(width:height:alignment:): each given length is fixed; a missing one follows the child.
struct FixedFrame {
    std::optional<double> width, height;
    Alignment alignment;
};

// frame(minWidth:idealWidth:maxWidth:minHeight:idealHeight:maxHeight:alignment:); a maximum may
// be infinity to take all the room offered.
struct FlexibleFrame {
    std::optional<double> minWidth{}, idealWidth{}, maxWidth{};
    std::optional<double> minHeight{}, idealHeight{}, maxHeight{};
    Alignment alignment{};

    // frame(maxWidth: .infinity, maxHeight: .infinity, alignment:): takes all the room offered.
    static FlexibleFrame filling(Alignment alignment = {}) {
        FlexibleFrame f;
        f.maxWidth = f.maxHeight = std::numeric_limits<double>::infinity();
        f.alignment = alignment;
        return f;
    }
};

// Room added on the given edges; a negative amount pulls the view out.
struct Padding {
    Edges edges;
    double amount = 16;
};

struct FontModifier {
    Font font;
};
struct ForegroundStyle {
    ShapeStyle style;
};
// Fills a shape (the default fill is the foreground style).
struct Fill {
    ShapeStyle style;
};
// Strokes a shape on its inside, so the stroke stays within the shape's edge.
struct StrokeBorder {
    ShapeStyle style;
    double lineWidth = 1;
};
// A view drawn behind or over the modified view, proposed its size and aligned inside it.
struct Background {
    NodePtr view;
    Alignment alignment;
};
struct Overlay {
    NodePtr view;
    Alignment alignment;
};
// Moves the drawing, not the layout.
struct Offset {
    double x = 0, y = 0;
};
struct LineLimit {
    std::optional<int> lines;
};
struct MinimumScaleFactor {
    double factor = 1;
};
struct MonospacedDigit {};
struct MultilineTextAlignment {
    TextAlignment alignment = TextAlignment::leading;
};
struct LayoutPriority {
    double priority = 0;
};

// How a view enters and leaves between entries: opacity, or opacity combined with a scale from
// `scale` about the centre.
struct Transition {
    enum class Kind : std::uint8_t { opacity, opacityScale };
    Kind kind = Kind::opacity;
    double scale = 1;
};

// The URL a tap anywhere in the widget outside every link and button opens.
struct WidgetURL {
    std::string url;
};
// Takes the accent tint when the host tints the widget.
struct WidgetAccentable {
    bool accentable = true;
};
// The widget's own background, filling the whole widget (placement: the widget).
struct ContainerBackground {
    ShapeStyle style;
};
// The shape that takes taps (only the rectangle is used).
struct ContentShape {
    enum class Shape : std::uint8_t { rectangle } shape = Shape::rectangle;
};
struct ButtonStyle {
    enum class Kind : std::uint8_t { plain } kind = Kind::plain;
};

using Modifier =
    std::variant<FixedFrame, FlexibleFrame, Padding, FontModifier, ForegroundStyle, Fill,
                 StrokeBorder, Background, Overlay, Offset, LineLimit, MinimumScaleFactor,
                 MonospacedDigit, MultilineTextAlignment, LayoutPriority, Transition, WidgetURL,
                 WidgetAccentable, ContainerBackground, ContentShape, ButtonStyle>;

// The platform's name of a modifier: "frame", "padding", "font", ...
const char* name(const Modifier&);

} // namespace platform::ui
