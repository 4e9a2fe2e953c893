#include "platform/ui/render/EntryTransition.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace platform::ui {

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

Rect lerp(Rect a, Rect b, double t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.width, b.width, t),
            lerp(a.height, b.height, t)};
}

RGBA lerp(RGBA a, RGBA b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The keys of a picture's steps: the view's key and the step's place among that view's steps.
std::vector<std::string> stepKeys(const KeyedPaint& paint) {
    std::vector<std::string> keys;
    keys.reserve(paint.list.items.size());
    std::unordered_map<int, int> seen;
    for (std::size_t i = 0; i < paint.list.items.size(); ++i) {
        int view = i < paint.viewOfItem.size() ? paint.viewOfItem[i] : -1;
        int ordinal = seen[view]++;
        keys.push_back((view >= 0 ? paint.views[view].key : std::string("?")) + "." +
                       std::to_string(ordinal));
    }
    return keys;
}

std::unordered_set<std::string_view> viewKeys(const KeyedPaint& paint) {
    std::unordered_set<std::string_view> keys;
    for (auto& view : paint.views)
        keys.insert(view.key);
    return keys;
}

// The rectangle a step draws in (text may reach a little past its box).
std::optional<Rect> extentOf(const DisplayItem& item) {
    return std::visit(
        [](const auto& step) -> std::optional<Rect> {
            using T = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<T, FillShape> || std::is_same_v<T, StrokeShapeBorder>)
                return step.shape.rect;
            else if constexpr (std::is_same_v<T, DrawText> || std::is_same_v<T, DrawSymbol>)
                return step.frame;
            else
                return std::nullopt;
        },
        item);
}

Rect united(Rect a, Rect b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

DisplayItem faded(DisplayItem item, double opacity) {
    std::visit(
        [&](auto& step) {
            if constexpr (requires { step.color; }) step.color.a *= opacity;
        },
        item);
    return item;
}

DisplayItem movedBy(DisplayItem item, double dx, double dy) {
    std::visit(
        [&](auto& step) {
            if constexpr (requires { step.shape.rect; })
                step.shape.rect = step.shape.rect.offsetBy(dx, dy);
            else if constexpr (requires { step.frame; })
                step.frame = step.frame.offsetBy(dx, dy);
        },
        item);
    return item;
}

bool sameLook(const ShapePath& a, const ShapePath& b) {
    return a.kind == b.kind && a.continuous == b.continuous;
}

// The step between two steps of the same view at `t`, when they draw the same thing; none when
// what they draw differs and they must cross-fade instead.
std::optional<DisplayItem> between(const DisplayItem& from, const DisplayItem& to, double t) {
    if (from.index() != to.index()) return std::nullopt;
    return std::visit(
        [&](const auto& b) -> std::optional<DisplayItem> {
            using T = std::decay_t<decltype(b)>;
            const T& a = std::get<T>(from);
            T step = b;
            if constexpr (std::is_same_v<T, FillShape>) {
                if (!sameLook(a.shape, b.shape)) return std::nullopt;
                step.shape.rect = lerp(a.shape.rect, b.shape.rect, t);
                step.shape.cornerRadius = lerp(a.shape.cornerRadius, b.shape.cornerRadius, t);
                step.color = lerp(a.color, b.color, t);
            } else if constexpr (std::is_same_v<T, StrokeShapeBorder>) {
                if (!sameLook(a.shape, b.shape)) return std::nullopt;
                step.shape.rect = lerp(a.shape.rect, b.shape.rect, t);
                step.shape.cornerRadius = lerp(a.shape.cornerRadius, b.shape.cornerRadius, t);
                step.lineWidth = lerp(a.lineWidth, b.lineWidth, t);
                step.color = lerp(a.color, b.color, t);
            } else if constexpr (std::is_same_v<T, DrawText>) {
                if (a.text != b.text || a.size != b.size || a.weight != b.weight ||
                    a.tabularDigits != b.tabularDigits || a.wrapWidth != b.wrapWidth ||
                    a.maxLines != b.maxLines || a.alignment != b.alignment)
                    return std::nullopt;
                step.frame = lerp(a.frame, b.frame, t);
                step.color = lerp(a.color, b.color, t);
            } else if constexpr (std::is_same_v<T, DrawSymbol>) {
                if (a.symbol != b.symbol || a.size != b.size || a.weight != b.weight)
                    return std::nullopt;
                step.frame = lerp(a.frame, b.frame, t);
                step.color = lerp(a.color, b.color, t);
            }
            return step;
        },
        to);
}

} // namespace

EntryTransition::EntryTransition(KeyedPaint from, KeyedPaint to)
    : from_(std::move(from)), to_(std::move(to)) {
    const std::vector<std::string> fromSteps = stepKeys(from_), toSteps = stepKeys(to_);
    const auto fromViews = viewKeys(from_), toViews = viewKeys(to_);
    std::unordered_map<std::string, int> fromIndex;
    for (std::size_t i = 0; i < fromSteps.size(); ++i)
        fromIndex.emplace(fromSteps[i], static_cast<int>(i));

    std::vector<int> matchOfFrom(fromSteps.size(), -1);
    matchOfTo_.assign(toSteps.size(), -1);
    layerOfTo_.assign(toSteps.size(), -1);
    layerOfFrom_.assign(fromSteps.size(), -1);
    for (std::size_t j = 0; j < toSteps.size(); ++j) {
        if (auto it = fromIndex.find(toSteps[j]); it != fromIndex.end()) {
            matchOfTo_[j] = it->second;
            matchOfFrom[it->second] = static_cast<int>(j);
        } else {
            layerOfTo_[j] = layerFor(to_, static_cast<int>(j), true, fromViews);
        }
    }
    // Each leaving step is drawn right after the new step that matches the last matched step
    // before it in the old picture, so it keeps its place in the drawing order.
    leaving_.assign(toSteps.size() + 1, {});
    int after = -1;
    for (std::size_t i = 0; i < fromSteps.size(); ++i) {
        if (matchOfFrom[i] >= 0) {
            after = matchOfFrom[i];
            continue;
        }
        layerOfFrom_[i] = layerFor(from_, static_cast<int>(i), false, toViews);
        leaving_[static_cast<std::size_t>(after + 1)].push_back(static_cast<int>(i));
    }
    for (Layer& layer : layers_)
        keepClearOfMovingTexts(layer);
}

namespace {

bool overlap(Rect a, Rect b) {
    constexpr double slack = 0.5; // glyphs that only touch do not cross
    return a.x + slack < b.maxX() && b.x + slack < a.maxX() && a.y + slack < b.maxY() &&
           b.y + slack < a.maxY();
}

// The most a leaving view may show when a moving text reaches it.
constexpr double readable = 0.35;

} // namespace

void EntryTransition::keepClearOfMovingTexts(Layer& layer) const {
    constexpr int samples = 50;
    std::optional<double> first, last;
    for (std::size_t j = 0; j < matchOfTo_.size(); ++j) {
        const int match = matchOfTo_[j];
        if (match < 0) continue;
        auto* to = std::get_if<DrawText>(&to_.list.items[j]);
        auto* from = std::get_if<DrawText>(&from_.list.items[static_cast<std::size_t>(match)]);
        if (!to || !from || to->frame == from->frame) continue;
        for (int k = 0; k <= samples; ++k) {
            const double t = static_cast<double>(k) / samples;
            if (!overlap(lerp(from->frame, to->frame, t), layer.bounds)) continue;
            if (!first || t < *first) first = t;
            if (!last || t > *last) last = t;
        }
    }
    if (layer.joining) {
        if (last) layer.from = std::min(*last + 1.0 / samples, 1.0);
    } else if (first) {
        // Linear from 1 at the start to `readable` where the text arrives (a sample early).
        const double reach = std::max(*first - 1.0 / samples, 0.0);
        layer.until = std::clamp(reach / (1 - readable), 1e-3, 1.0);
    }
}

double EntryTransition::presence(const Layer& layer, double progress) const {
    if (layer.joining)
        return layer.from >= 1 ? (progress >= 1 ? 1 : 0)
                               : std::clamp((progress - layer.from) / (1 - layer.from), 0.0, 1.0);
    return std::clamp(1 - progress / layer.until, 0.0, 1.0);
}

// The layer of an unmatched step: that of the outermost view around it that the other picture
// does not have (the view that joins or leaves as a whole).
int EntryTransition::layerFor(const KeyedPaint& side, int item, bool joining,
                              const std::unordered_set<std::string_view>& other) {
    int root = side.viewOfItem[static_cast<std::size_t>(item)];
    while (root >= 0) {
        int parent = side.views[static_cast<std::size_t>(root)].parent;
        if (parent < 0 || other.count(side.views[static_cast<std::size_t>(parent)].key)) break;
        root = parent;
    }
    // Steps of one view are consecutive: the last layer made is the one to join, if it is this.
    const PaintedView* view = root >= 0 ? &side.views[static_cast<std::size_t>(root)] : nullptr;
    const Point anchor =
        view ? Point{view->frame.x + view->frame.width / 2, view->frame.y + view->frame.height / 2}
             : Point{};
    std::optional<Rect> extent = extentOf(side.list.items[static_cast<std::size_t>(item)]);
    if (!layers_.empty()) {
        Layer& last = layers_.back();
        if (last.joining == joining && last.anchor == anchor && lastRoot_ == root &&
            lastLayerItem_ == item - 1) {
            if (extent) last.bounds = united(last.bounds, *extent);
            ++last.items;
            lastLayerItem_ = item;
            return static_cast<int>(layers_.size()) - 1;
        }
    }
    Layer layer;
    layer.joining = joining;
    if (view && view->transition) layer.transition = *view->transition;
    layer.anchor = anchor;
    layer.bounds = extent ? *extent : Rect{anchor.x, anchor.y, 0, 0};
    layer.items = 1;
    layers_.push_back(layer);
    lastRoot_ = root;
    lastLayerItem_ = item;
    return static_cast<int>(layers_.size()) - 1;
}

void EntryTransition::addLayered(DisplayList& out, const DisplayItem& item, int index,
                                 double progress, int& open) const {
    const Layer& layer = layers_[static_cast<std::size_t>(index)];
    const double presence = this->presence(layer, progress);
    if (open != index && open >= 0) {
        out.items.emplace_back(PopLayer{});
        open = -1;
    }
    if (presence <= 0) return;
    const double scale = layer.transition.kind == Transition::Kind::opacityScale
                             ? lerp(layer.transition.scale, 1, presence)
                             : 1;
    const bool group = layer.items > 1;
    if (open != index && (group || scale != 1)) {
        // A margin for glyphs and antialiasing that reach past the steps' rectangles.
        Rect bounds{layer.bounds.x - 2, layer.bounds.y - 2, layer.bounds.width + 4,
                    layer.bounds.height + 4};
        out.items.emplace_back(PushLayer{presence, scale, layer.anchor, bounds, group});
        open = index;
    }
    out.items.push_back(group ? item : faded(item, presence));
}

DisplayList EntryTransition::at(double progress) const {
    if (!(progress > 0)) return from_.list;
    if (progress >= 1) return to_.list;
    DisplayList out;
    out.size = to_.list.size;
    out.items.reserve(to_.list.items.size() + from_.list.items.size() / 4 + 8);
    int open = -1;
    auto close = [&] {
        if (open >= 0) out.items.emplace_back(PopLayer{});
        open = -1;
    };
    auto leave = [&](std::size_t slot) {
        for (int i : leaving_[slot])
            addLayered(out, from_.list.items[static_cast<std::size_t>(i)],
                       layerOfFrom_[static_cast<std::size_t>(i)], progress, open);
    };
    leave(0);
    for (std::size_t j = 0; j < to_.list.items.size(); ++j) {
        const DisplayItem& item = to_.list.items[j];
        if (int match = matchOfTo_[j]; match >= 0) {
            close();
            const DisplayItem& old = from_.list.items[static_cast<std::size_t>(match)];
            if (auto step = between(old, item, progress)) {
                out.items.push_back(std::move(*step));
            } else {
                // Both at the same moving place: the old fading out, the new fading in.
                Rect a = extentOf(old).value_or(Rect{}), b = extentOf(item).value_or(Rect{});
                const double dx = b.x - a.x, dy = b.y - a.y;
                // Never both readable: the old is gone by the middle, the new starts there.
                const double oldShown = std::clamp(1 - 2 * progress, 0.0, 1.0);
                const double newShown = std::clamp(2 * progress - 1, 0.0, 1.0);
                if (oldShown > 0)
                    out.items.push_back(
                        faded(movedBy(old, dx * progress, dy * progress), oldShown));
                if (newShown > 0)
                    out.items.push_back(
                        faded(movedBy(item, -dx * (1 - progress), -dy * (1 - progress)), newShown));
            }
        } else {
            addLayered(out, item, layerOfTo_[j], progress, open);
        }
        leave(j + 1);
    }
    close();
    return out;
}

} // namespace platform::ui
