#pragma once
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/layout/TextMeasurer.h"
#include "platform/ui/render/Palette.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::ui {

// An outline to fill, stroke or clip to, in widget points.
struct ShapePath {
    enum class Kind : std::uint8_t { rectangle, roundedRectangle, capsule };
    Kind kind = Kind::rectangle;
    Rect rect;
    double cornerRadius = 0; // rounded rectangles only
    bool continuous = true;  // corners that ease into the edges, as the platform's continuous style
};

struct FillShape {
    ShapePath shape;
    RGBA color;
};

// A stroke that lies wholly inside the shape's edge.
struct StrokeShapeBorder {
    ShapePath shape;
    double lineWidth = 1;
    RGBA color;
    bool givenColour = false; // a colour the content gave as a value (its data's), not a named one
};

// A text set as the layout set it, its box's top-left corner at the frame's origin.
struct DrawText {
    Rect frame;
    std::string text;
    double size = 13;
    Weight weight = Weight::regular;
    bool tabularDigits = false;
    std::optional<double> wrapWidth;
    std::optional<int> maxLines;
    TextAlignment alignment = TextAlignment::leading;
    RGBA color;
    bool givenColour = false;
    bool rightToLeft = false; // the line's direction

    TextRequest request() const {
        return {text, size, weight, tabularDigits, wrapWidth, maxLines, alignment, rightToLeft};
    }
};

struct DrawSymbol {
    Rect frame;
    std::string symbol;
    double size = 13;
    Weight weight = Weight::regular;
    RGBA color;
    bool mirrored = false; // drawn flipped left to right within its frame
    bool givenColour = false;
};

// Everything after it until the matching PopClip is clipped to the shape.
struct PushClip {
    ShapePath shape;
};
struct PopClip {};

// Everything after it until the matching PopLayer is drawn scaled by `scale` about `anchor`, and,
// when `group` is set, composited as one layer at `opacity` (so overlapping steps inside do not
// show through each other). A layer of one step carries its opacity in that step's colour and
// needs no group. `bounds` holds everything inside, so the layer's scratch image stays small.
struct PushLayer {
    double opacity = 1;
    double scale = 1;
    Point anchor;
    Rect bounds;
    bool group = false;
};
struct PopLayer {};

using DisplayItem = std::variant<FillShape, StrokeShapeBorder, DrawText, DrawSymbol, PushClip,
                                 PopClip, PushLayer, PopLayer>;

// A picture as a list of drawing steps in widget points, played back to front by a player.
struct DisplayList {
    Size size;
    std::vector<DisplayItem> items;
};

} // namespace platform::ui
