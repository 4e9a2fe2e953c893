/*
 * Checks each text, symbol and outline step of a display list against the colour showing behind
 * it. That colour is found by compositing every earlier fill covering the middle of the step's
 * frame over an opaque desktop colour, with each fill scaled by the opacity of its open layers.
 * Texts need a ratio of 4.5, or 3 when large; symbols and outlines need 3. Findings are returned
 * in list order.
 */
#include "platform/ui/render/ContrastAudit.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace platform::ui {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// `top` drawn over an opaque `bottom`, as the players blend: on the encoded values.
RGBA over(RGBA top, RGBA bottom) {
    // Alpha is clamped to 0…1, and the result is always opaque because `bottom` is taken to be
    // opaque.
    const double a = std::clamp(top.a, 0.0, 1.0);
    return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a),
            top.b * a + bottom.b * (1 - a), 1};
}

bool isLarge(const DrawText& text) {
    // Large means 18 points or more, or 14 points or more at bold weight or heavier.
    return text.size >= 18 || (text.size >= 14 && text.weight >= Weight::bold);
}

Point middle(Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Whether the shape covers the point: rectangles whole, rounded shapes but their corner squares.
bool covers(const ShapePath& shape, Point p) {
    const Rect r = shape.rect;
    if (!r.contains(p)) return false;
    if (shape.kind == ShapePath::Kind::rectangle) return true;
    const double corner = shape.kind == ShapePath::Kind::capsule
                              ? std::min(r.width, r.height) / 2
                              : std::min(shape.cornerRadius, std::min(r.width, r.height) / 2);
    // Rounded corners are tested as quarter circles of the shape's corner radius, even for
    // continuous corners. A point outside the corner squares on either axis lies in the straight
    // bands and is covered.
    const bool inCornerX = p.x < r.x + corner || p.x > r.maxX() - corner;
    const bool inCornerY = p.y < r.y + corner || p.y > r.maxY() - corner;
    if (!inCornerX || !inCornerY) return true;
    const double cx = p.x < r.x + corner ? r.x + corner : r.maxX() - corner;
    const double cy = p.y < r.y + corner ? r.y + corner : r.maxY() - corner;
    return std::hypot(p.x - cx, p.y - cy) <= corner;
}

class Auditor {
public:
    Auditor(const DisplayList& list, RGBA desktop) : list_(list), desktop_(desktop) {}

    std::vector<LowContrast> run() {
        // `index_` records the current position, so `behind` only looks at the steps before it.
        // `found_` is moved out, so each Auditor gives its findings only once.
        for (index_ = 0; index_ < list_.items.size(); ++index_)
            std::visit([this](const auto& step) { look(step); }, list_.items[index_]);
        return std::move(found_);
    }

private:
    void look(const FillShape&) {}
    void look(const PushClip&) {}
    void look(const PopClip&) {}
    void look(const PushLayer& layer) {
        // Holds the product of all open layers' opacities: a 0.5 layer inside a 0.8 layer gives
        // 0.4.
        opacities_.push_back(layer.opacity * (opacities_.empty() ? 1 : opacities_.back()));
    }
    void look(const PopLayer&) {
        // A pop with no open layer is ignored.
        if (!opacities_.empty()) opacities_.pop_back();
    }
    void look(const DrawText& text) {
        if (text.text.empty()) return;
        check(LowContrast::Kind::text, text.text, text.frame, text.color, isLarge(text) ? 3 : 4.5,
              text.givenColour);
    }
    void look(const DrawSymbol& symbol) {
        check(LowContrast::Kind::symbol, symbol.symbol, symbol.frame, symbol.color, 3,
              symbol.givenColour);
    }
    void look(const StrokeShapeBorder& stroke) {
        // The ring is seen against what lies around it, which is what shows in its hollow.
        check(LowContrast::Kind::outline, "", stroke.shape.rect, stroke.color, 3,
              stroke.givenColour);
    }

    double opacity() const { return opacities_.empty() ? 1 : opacities_.back(); }

    // What shows at the point before the current step: the earlier fills under it, back to front.
    RGBA behind(Point p) const {
        // The desktop colour is forced opaque, so every colour `over` produces here is opaque too.
        RGBA seen = desktop_;
        seen.a = 1;
        std::vector<double> opacities;
        // Replays the layer stack from the start on each check, since it has to stop at `index_`.
        // Only fills add colour; clips are not taken into account.
        for (std::size_t i = 0; i < index_; ++i) {
            const DisplayItem& item = list_.items[i];
            if (auto* layer = std::get_if<PushLayer>(&item))
                opacities.push_back(layer->opacity * (opacities.empty() ? 1 : opacities.back()));
            else if (std::holds_alternative<PopLayer>(item) && !opacities.empty())
                opacities.pop_back();
            else if (auto* fill = std::get_if<FillShape>(&item); fill && covers(fill->shape, p)) {
                RGBA c = fill->color;
                c.a *= opacities.empty() ? 1 : opacities.back();
                seen = over(c, seen);
            }
        }
        return seen;
    }

    void check(LowContrast::Kind kind, const std::string& what, Rect frame, RGBA color,
               double needed, bool given) {
        // Empty frames and fully transparent colours cannot be seen, so they are never reported.
        if (frame.width <= 0 || frame.height <= 0 || color.a <= 0) return;
        const RGBA back = behind(middle(frame));
        RGBA c = color;
        // The step's own alpha is scaled by the opacity of the layers open around it.
        c.a *= opacity();
        const RGBA front = over(c, back);
        const double ratio = contrastRatio(front, back);
        // The small tolerance lets a ratio that meets the threshold up to rounding pass.
        if (ratio + 1e-9 >= needed) return;
        found_.push_back({kind, what, frame, front, back, ratio, needed, given});
    }

    const DisplayList& list_;
    RGBA desktop_;
    std::size_t index_ = 0;
    std::vector<double> opacities_;
    std::vector<LowContrast> found_;
};

} // namespace

// Weighted sum of the linear channels: white gives 1 and black gives 0.
double relativeLuminance(RGBA c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(RGBA a, RGBA b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The result does not depend on argument order and runs from 1 to 21; white against black
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<LowContrast> lowContrast(const DisplayList& list, RGBA desktop) {
    return Auditor(list, desktop).run();
}

const char* name(LowContrast::Kind kind) {
    switch (kind) {
    case LowContrast::Kind::text:
        return "text";
    case LowContrast::Kind::symbol:
        return "symbol";
    case LowContrast::Kind::outline:
        return "outline";
    }
    // Reached only for a value outside the listed kinds.
    return "text";
}

} // namespace platform::ui
