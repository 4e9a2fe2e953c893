/*
 * Lays out a tree of view nodes in two passes: sizes are measured from the leaves up under each
 * parent's proposal, then every view is placed at a position and its frame is recorded in a
 * LayoutBox. A view is addressed as a node plus its first `level` modifiers, so measure and place
 * peel one modifier per call until they reach the element. Every answer is memoized by node,
 * level, stack axis, proposal bits and text settings in one arena-backed cache that lasts the
 * whole layout, and the cached entries are what children and stack plans point into. Stacks share
 * out their room while being measured and keep the result as a StackPlan, which placement follows
 * with the same proposals so that it gets cache hits. Positions are worked out from the leading
 * edge; frameAt mirrors them across the root width for right-to-left.
 */
#include "platform/ui/layout/LayoutEngine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <memory_resource>
#include <type_traits>
#include <unordered_map>

namespace platform::ui {

namespace {

// Proposed along a stack's axis to find how long a child can grow; a child that grows without
// bound gets infinite flexibility.
constexpr double inf = std::numeric_limits<double>::infinity();
// Serves both as the gap between stack children and as a Spacer's default minimum length.
constexpr double defaultSpacing = 8;
// Used only between two texts that are adjacent in a vertical stack with no explicit spacing.
constexpr double textAboveTextSpacing = 4;
// Shapes asked for their ideal size answer the platform's 10 x 10.
constexpr double shapeIdealLength = 10;

// The axis of the stack that is measuring a child, or none outside stacks; Spacers size by it, so
// it is part of the cache key.
enum class Axis : std::uint8_t { none, horizontal, vertical };

// The text settings that reach a view from the modifiers around it.
// The font is kept resolved to its size and weight: that is all a text is set with.
struct TextEnvironment {
    // Starts from the body font's point size, which the root's default environment carries down
    // until a font modifier replaces it.
    double size = Font::body().pointSize();
    Weight weight = Weight::regular;
    int lineLimit = 0; // 0: none
    double minimumScaleFactor = 1;
    bool monospacedDigit = false;
    TextAlignment alignment = TextAlignment::leading;

    // Compared field by field inside Key's defaulted equality, so any difference in text settings
    // gives a separate cache entry.
    friend bool operator==(const TextEnvironment&, const TextEnvironment&) = default;
    // Turns the stored 0 into "no limit" for the measurer.
    std::optional<int> lines() const {
        return lineLimit > 0 ? std::optional<int>(lineLimit) : std::nullopt;
    }
};

// Takes the environment by value and returns it with one modifier's text setting folded in; a
// modifier that holds no text setting returns it unchanged. Callers peel modifiers from the
// outermost inward, so the modifier nearest the element is applied last and overrides outer ones.
TextEnvironment applying(TextEnvironment env, const Modifier& modifier) {
    if (auto* m = std::get_if<FontModifier>(&modifier)) {
        env.size = m->font.pointSize();
        env.weight = m->font.resolvedWeight();
    } else if (auto* m = std::get_if<LineLimit>(&modifier)) {
        // A limit below 1 is raised to 1, and an empty limit clears any outer limit back to none.
        env.lineLimit = m->lines ? std::max(1, *m->lines) : 0;
    } else if (auto* m = std::get_if<MinimumScaleFactor>(&modifier))
        env.minimumScaleFactor = m->factor;
    else if (std::holds_alternative<MonospacedDigit>(modifier))
        env.monospacedDigit = true;
    else if (auto* m = std::get_if<MultilineTextAlignment>(&modifier))
        env.alignment = m->alignment;
    return env;
}

// A size with the first text baseline from the top, when the view holds text.
struct StackPlan;

// Text and symbol are filled only for text and image elements at level 0, and plan only for
// stacks; wrappers copy size and baseline alone.
struct Measured {
    Size size;
    std::optional<double> baseline;
    std::optional<TextBox> text;
    std::optional<SymbolBox> symbol;
    std::shared_ptr<const StackPlan> plan; // for stacks: where the children go
};

// Axis::none counts as horizontal for `along` and as vertical for `across`.
double along(Size s, Axis axis) {
    return axis == Axis::vertical ? s.height : s.width;
}
double across(Size s, Axis axis) {
    return axis == Axis::vertical ? s.width : s.height;
}
std::optional<double> along(const ProposedSize& p, Axis axis) {
    return axis == Axis::vertical ? p.height : p.width;
}
std::optional<double> across(const ProposedSize& p, Axis axis) {
    return axis == Axis::vertical ? p.width : p.height;
}
// Builds a proposal from a length along the axis and one across it; for example, vertical with
// major 50 and minor 100 gives width 100 and height 50.
ProposedSize proposing(Axis axis, std::optional<double> major, std::optional<double> minor) {
    return axis == Axis::vertical ? ProposedSize{minor, major} : ProposedSize{major, minor};
}

// The fraction of the slack placed before the view: leading 0, center 0.5, trailing 1.
double factor(HorizontalAlignment a) {
    return a == HorizontalAlignment::leading ? 0 : a == HorizontalAlignment::center ? 0.5 : 1;
}
// Any vertical alignment other than top or bottom, baseline alignment included, centres here; only
// planStack treats first-text-baseline specially.
double factor(VerticalAlignment a) {
    return a == VerticalAlignment::top ? 0 : a == VerticalAlignment::bottom ? 1 : 0.5;
}
// The inner view's offset inside the outer one; for example, outer width 100, inner width 40 and
// center alignment give x = 30. The offset goes negative when the inner view is larger.
Point aligned(Alignment a, Size outer, Size inner) {
    return {(outer.width - inner.width) * factor(a.horizontal),
            (outer.height - inner.height) * factor(a.vertical)};
}

// Swaps leading and trailing and leaves every other alignment as it is.
TextAlignment turnedRound(TextAlignment a) {
    if (a == TextAlignment::leading) return TextAlignment::trailing;
    if (a == TextAlignment::trailing) return TextAlignment::leading;
    return a;
}

bool isSpacer(const Node& n) {
    return n.as<SpacerValues>() != nullptr;
}
bool isText(const Node& n) {
    return n.as<TextValues>() != nullptr;
}

// The last LayoutPriority modifier on the node wins; a node without one has priority 0.
double layoutPriority(const Node& n) {
    double priority = 0;
    for (auto& m : n.modifiers)
        if (auto* p = std::get_if<LayoutPriority>(&m)) priority = p->priority;
    return priority;
}

struct Insets {
    double top = 0, leading = 0, bottom = 0, trailing = 0;
};
// Each edge named in the padding gets the full amount, and the other edges get 0.
Insets insetsOf(const Padding& p) {
    Insets i;
    if (p.edges.has(Edges::top)) i.top = p.amount;
    if (p.edges.has(Edges::leading)) i.leading = p.amount;
    if (p.edges.has(Edges::bottom)) i.bottom = p.amount;
    if (p.edges.has(Edges::trailing)) i.trailing = p.amount;
    return i;
}
// An unbounded length stays unbounded; a bounded one shrinks but not below 0, so 30 shrunk by 40
// gives 0.
std::optional<double> shrunk(std::optional<double> length, double by) {
    if (!length) return length;
    return std::max(0.0, *length - by);
}

// A flexible frame's offer to its child along one axis, and its own length.
std::optional<double> flexibleOffer(std::optional<double> proposed, std::optional<double> min,
                                    std::optional<double> ideal, std::optional<double> max) {
    // With no proposal the child is offered the ideal, which may itself be unbounded. Otherwise
    // the proposal is clamped to max and then to min, so min wins when min exceeds max: proposed
    // 300, max 200 and min 50 give 200.
    if (!proposed) return ideal;
    double v = *proposed;
    if (max) v = std::min(v, *max);
    if (min) v = std::max(v, *min);
    return v;
}
double flexibleLength(std::optional<double> proposed, std::optional<double> min,
                      std::optional<double> ideal, std::optional<double> max, double child) {
    // The frame's starting length is the proposal, or else its ideal, or else the child's length.
    double p = proposed ? *proposed : ideal ? *ideal : child;
    // The max is raised to the min so that clamp never gets an inverted range.
    if (min && max) return std::clamp(p, *min, std::max(*min, *max));
    // With only a minimum, a proposal smaller than the child is taken but raised to the minimum;
    // otherwise the child's length is raised to it.
    if (min) return p < child ? std::max(p, *min) : std::max(child, *min);
    // With only a maximum, a proposal larger than the child is capped at the max: max 200,
    // proposal 300 and child 120 give 200. Otherwise the frame hugs the child.
    if (max) return p > child ? std::min(p, *max) : child;
    // With no bounds the frame hugs its child, unless there is no proposal and an ideal is set.
    return proposed || !ideal ? child : *ideal;
}

// A view, a proposal and the text settings around it: the same key, the same answer.
struct Key {
    // Identity of the node object, not its contents: two equal nodes at different addresses are
    // measured separately.
    const Node* node;
    std::size_t level;
    Axis axis;
    // Exact bit patterns of the proposal as produced by bitsOf, so 0.0 and -0.0 are different
    // keys.
    std::uint64_t width, height;
    TextEnvironment env;
    friend bool operator==(const Key&, const Key&) = default;
};
struct KeyHash {
    // Mixes the node address, level and axis, the proposal bits and part of the text settings by
    // xor and multiply. Fields left out of the hash, such as weight, still take part in equality
    // and can only cause collisions, never wrong hits.
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.node);
        for (std::uint64_t v :
             {std::uint64_t(k.level) << 8 | std::uint64_t(k.axis), k.width, k.height,
              std::bit_cast<std::uint64_t>(k.env.size) ^ std::uint64_t(k.env.lineLimit)})
            h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        // Folds high bits into low ones, which the bucket index mostly uses.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};
std::uint64_t bitsOf(std::optional<double> v) {
    // Every unbounded proposal maps to the same fixed pattern, so all of them share one cache
    // entry per view.
    return v ? std::bit_cast<std::uint64_t>(*v) : 0x7ff8dead00000000ull;
}

// How a stack shares out its room.
struct PlannedChild {
    // Points into the node tree; the stack neither owns nor copies the child.
    const Node* node = nullptr;
    // The proposal the child was last measured with, which placement repeats so that measure finds
    // it in the cache.
    ProposedSize proposal{};
    // Points at the cache entry, which stays valid because references into unordered_map elements
    // survive later insertions.
    const Measured* measured = nullptr;
    // Relative to the stack's own leading top corner.
    Point position{};
    double gap = 0; // before it
    // Filled only by distribute: the length at a zero proposal, how much further the child can
    // grow, and its layout priority.
    double minimum = 0, flexibility = 0, priority = 0;
};

struct StackPlan {
    std::pmr::vector<PlannedChild> children;
    Size size{};
    std::optional<double> baseline{};
};

// The children a stack lays out: a ForEach stands for its children.
void flatten(const Node& parent, std::pmr::vector<PlannedChild>& out) {
    // A ForEach without modifiers is replaced, recursively, by its children; one with modifiers
    // stays a single child, since its modifiers need a view of their own.
    for (auto& child : parent.children) {
        if (child->as<ForEachValues>() && child->modifiers.empty())
            flatten(*child, out);
        else
            out.push_back(PlannedChild{child.get()});
    }
}

class Engine {
public:
    // `mirroredWidth`: in right to left, the width of the root, across which the leading-based
    // positions are turned into frames.
    Engine(NodePtr root, const TextMeasurer& measurer, std::optional<double> mirroredWidth)
        : root_(std::move(root)), measurer_(measurer), mirroredWidth_(mirroredWidth) {}
    // Not copyable: cached entries and plans point into this engine's arena and cache.
    Engine(const Engine&) = delete;

    // The size of the view made of the node's element and its first `level` modifiers, for a
    // proposal. Answers are kept for the whole layout: stacks ask their children several times.
    const Measured& measure(const Node& node, std::size_t level, ProposedSize p,
                            const TextEnvironment& outer, Axis axis) {
        // Modifiers that do not size (styles, attachments, offsets, ...) answer what they wrap.
        TextEnvironment env = outer;
        // Non-sizing modifiers are skipped after folding in their text settings, so a view and its
        // non-sizing wrappers share one cache entry at the lower level.
        while (level > 0 && !sizes(node.modifiers[level - 1]))
            env = applying(env, node.modifiers[--level]);
        // The key is formed after peeling, so the same view reached through any number of
        // non-sizing modifiers hits the same entry.
        Key key{&node, level, axis, bitsOf(p.width), bitsOf(p.height), env};
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        Measured m = level == 0 ? measureElement(node, p, env, axis)
                                : measureModifier(node, level, p, env, axis);
        // Returns a reference into the cache; callers keep it across later measures, relying on
        // unordered_map element references staying stable.
        return cache_.emplace(key, std::move(m)).first->second;
    }

    static bool sizes(const Modifier& m) {
        return std::holds_alternative<FixedFrame>(m) || std::holds_alternative<FlexibleFrame>(m) ||
               std::holds_alternative<Padding>(m);
    }

    // Places the view (node at `level`) at `origin` in layout space; `shift` is the drawing offset
    // that offset modifiers around it add.
    void place(const Node& node, std::size_t level, ProposedSize p, Point origin,
               const TextEnvironment& env, Axis axis, Point shift, LayoutBox& box) {
        // Normally a cache hit, because the parent measured the view with this same proposal while
        // sizing itself.
        const Measured& m = measure(node, level, p, env, axis);
        // The shift from enclosing offset modifiers moves only the drawn frame, not the origin
        // passed to children; frameAt then mirrors it when needed.
        Rect rect = frameAt({origin.x + shift.x, origin.y + shift.y}, m.size);
        if (level == 0) {
            box.content = rect;
            // At level 0 the element lays out its own children from its measurement.
            placeElement(node, p, origin, env, shift, m, box);
            return;
        }
        const Modifier& modifier = node.modifiers[level - 1];
        // The offset modifier's own frame moves by the offset; x is negated when mirrored because
        // frameAt has already flipped the axis.
        if (auto* o = std::get_if<Offset>(&modifier))
            rect = rect.offsetBy(mirroredWidth_ ? -o->x : o->x, o->y);
        // Requires box.frames to hold one slot per modifier, as emptyBox sets up.
        box.frames[level - 1] = rect;
        TextEnvironment inner = applying(env, modifier);
        if (auto* f = std::get_if<FixedFrame>(&modifier)) {
            // Repeats the proposal that measureModifier made so the child measure below is a cache
            // hit.
            ProposedSize cp{f->width ? f->width : p.width, f->height ? f->height : p.height};
            const Measured& c = measure(node, level - 1, cp, inner, Axis::none);
            Point at = aligned(f->alignment, m.size, c.size);
            place(node, level - 1, cp, {origin.x + at.x, origin.y + at.y}, inner, Axis::none, shift,
                  box);
        } else if (auto* f = std::get_if<FlexibleFrame>(&modifier)) {
            ProposedSize cp = flexibleProposal(*f, p);
            const Measured& c = measure(node, level - 1, cp, inner, Axis::none);
            Point at = aligned(f->alignment, m.size, c.size);
            place(node, level - 1, cp, {origin.x + at.x, origin.y + at.y}, inner, Axis::none, shift,
                  box);
        } else if (auto* pad = std::get_if<Padding>(&modifier)) {
            Insets i = insetsOf(*pad);
            // The child is offered the room without the insets and is placed inset by the leading
            // and top amounts.
            ProposedSize cp{shrunk(p.width, i.leading + i.trailing),
                            shrunk(p.height, i.top + i.bottom)};
            place(node, level - 1, cp, {origin.x + i.leading, origin.y + i.top}, inner, Axis::none,
                  shift, box);
        } else if (auto* o = std::get_if<Offset>(&modifier)) {
            // An offset keeps the stack axis and proposal, and only adds to the shift handed down
            // to inner levels.
            place(node, level - 1, p, origin, inner, axis, {shift.x + o->x, shift.y + o->y}, box);
        } else {
            // Every other modifier wraps the view without changing its size, so the inner level
            // gets the same proposal, origin and axis.
            place(node, level - 1, p, origin, inner, axis, shift, box);
            const NodePtr* attached = nullptr;
            Alignment alignment;
            if (auto* b = std::get_if<Background>(&modifier))
                attached = &b->view, alignment = b->alignment;
            if (auto* o = std::get_if<Overlay>(&modifier))
                attached = &o->view, alignment = o->alignment;
            if (attached && *attached) {
                // Proposed the main view's size, aligned inside it; the main view keeps its size.
                const Node& view = **attached;
                // The attachment is proposed the main view's measured size, aligned inside it, and
                // cannot change that size.
                ProposedSize ap = ProposedSize::of(m.size);
                const Measured& a = measure(view, view.modifiers.size(), ap, env, Axis::none);
                Point at = aligned(alignment, m.size, a.size);
                // The attachment gets its own box and is recorded with the index of the modifier
                // that attached it.
                LayoutBox attachment = emptyBox(view);
                place(view, view.modifiers.size(), ap, {origin.x + at.x, origin.y + at.y}, env,
                      Axis::none, shift, attachment);
                box.attachments.push_back({level - 1, std::move(attachment)});
            }
        }
    }

    // Every node placed is reachable from the root and nodes never change, so a box that shares
    // the root's ownership keeps its own node alive however long it outlives the layout.
    LayoutBox emptyBox(const Node& node) const {
        // Uses the aliasing shared_ptr constructor: it points at the node while sharing ownership
        // of the whole tree.
        LayoutBox box;
        box.node = NodePtr(root_, &node);
        // One frame slot per modifier, indexed by place as level - 1.
        box.frames.resize(node.modifiers.size());
        return box;
    }

private:
    // The frame of a view whose leading top corner is at `at` (measured from the leading edge).
    Rect frameAt(Point at, Size size) const {
        // Mirrors across the root width: width 320, at.x 16 and size width 100 give x = 204.
        double x = mirroredWidth_ ? *mirroredWidth_ - at.x - size.width : at.x;
        return {x, at.y, size.width, size.height};
    }

    // Each axis is offered independently, as flexibleOffer works it out.
    static ProposedSize flexibleProposal(const FlexibleFrame& f, ProposedSize p) {
        return {flexibleOffer(p.width, f.minWidth, f.idealWidth, f.maxWidth),
                flexibleOffer(p.height, f.minHeight, f.idealHeight, f.maxHeight)};
    }

    Measured measureModifier(const Node& node, std::size_t level, ProposedSize p,
                             const TextEnvironment& env, Axis axis) {
        // Reached for levels whose modifier sizes; measure has already skipped the ones that do
        // not.
        const Modifier& modifier = node.modifiers[level - 1];
        TextEnvironment inner = applying(env, modifier);
        if (auto* f = std::get_if<FixedFrame>(&modifier)) {
            ProposedSize cp{f->width ? f->width : p.width, f->height ? f->height : p.height};
            const Measured& c = measure(node, level - 1, cp, inner, Axis::none);
            // A fixed length is used as given, with negatives raised to 0; an unset axis takes the
            // child's length.
            Size s{f->width ? std::max(0.0, *f->width) : c.size.width,
                   f->height ? std::max(0.0, *f->height) : c.size.height};
            return framed(f->alignment, s, c);
        }
        if (auto* f = std::get_if<FlexibleFrame>(&modifier)) {
            ProposedSize cp = flexibleProposal(*f, p);
            const Measured& c = measure(node, level - 1, cp, inner, Axis::none);
            // The frame's length comes from its own proposal p, while the child was offered cp.
            Size s{flexibleLength(p.width, f->minWidth, f->idealWidth, f->maxWidth, c.size.width),
                   flexibleLength(p.height, f->minHeight, f->idealHeight, f->maxHeight,
                                  c.size.height)};
            return framed(f->alignment, s, c);
        }
        if (auto* pad = std::get_if<Padding>(&modifier)) {
            Insets i = insetsOf(*pad);
            ProposedSize cp{shrunk(p.width, i.leading + i.trailing),
                            shrunk(p.height, i.top + i.bottom)};
            const Measured& c = measure(node, level - 1, cp, inner, Axis::none);
            Measured m;
            // The padded size is the child's size plus the insets, not below 0; the baseline moves
            // down by the top inset.
            m.size = {std::max(0.0, c.size.width + i.leading + i.trailing),
                      std::max(0.0, c.size.height + i.top + i.bottom)};
            if (c.baseline) m.baseline = *c.baseline + i.top;
            return m;
        }
        return bare(measure(node, level - 1, p, inner, axis));
    }

    // Only the size and baseline: what a view wrapping another takes from it.
    static Measured bare(const Measured& inner) {
        // Drops text, symbol and plan so that only level 0 carries element data for placement.
        Measured m;
        m.size = inner.size;
        m.baseline = inner.baseline;
        return m;
    }

    static Measured framed(Alignment alignment, Size s, const Measured& child) {
        Measured m;
        m.size = s;
        // Moves the child's baseline by the child's vertical offset inside the frame: frame height
        // 100, child height 20 and center give offset 40, so a baseline of 15 becomes 55.
        if (child.baseline) m.baseline = aligned(alignment, s, child.size).y + *child.baseline;
        return m;
    }

    Measured measureElement(const Node& node, ProposedSize p, const TextEnvironment& env,
                            Axis axis) {
        Measured m;
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, VStackValues>) {
                    // Only the horizontal part of this alignment matters for a vertical stack; top
                    // is never read.
                    StackPlan plan =
                        planStack(node, Axis::vertical, e.spacing,
                                  Alignment{e.alignment, VerticalAlignment::top}, p, env);
                    m.size = plan.size;
                    m.baseline = plan.baseline;
                    m.plan =
                        std::allocate_shared<const StackPlan>(Allocator(&arena_), std::move(plan));
                } else if constexpr (std::is_same_v<T, HStackValues>) {
                    StackPlan plan =
                        planStack(node, Axis::horizontal, e.spacing,
                                  Alignment{HorizontalAlignment::leading, e.alignment}, p, env);
                    m.size = plan.size;
                    m.baseline = plan.baseline;
                    m.plan =
                        std::allocate_shared<const StackPlan>(Allocator(&arena_), std::move(plan));
                } else if constexpr (std::is_same_v<T, ZStackValues> ||
                                     std::is_same_v<T, ForEachValues>) {
                    // A ForEach measured as an element rather than flattened overlays its children
                    // at top leading, as a ZStack would.
                    StackPlan plan = planZStack(node, zAlignment(node), p, env);
                    m.size = plan.size;
                    m.baseline = plan.baseline;
                    m.plan =
                        std::allocate_shared<const StackPlan>(Allocator(&arena_), std::move(plan));
                } else if constexpr (std::is_same_v<T, SpacerValues>) {
                    // A Spacer's size depends on the axis of the stack measuring it, which is why
                    // axis is part of the key.
                    m.size = spacerSize(e, p, axis);
                } else if constexpr (std::is_same_v<T, TextValues>) {
                    m = setText(e.text, p, env);
                } else if constexpr (std::is_same_v<T, ImageValues>) {
                    // A symbol is sized from the surrounding font size and weight, and its
                    // baseline comes back from the measurer.
                    SymbolBox s{env.size, env.weight, 0};
                    SymbolMetrics metrics =
                        measurer_.measureSymbol(e.symbol, s.pointSize, s.weight);
                    s.baseline = metrics.baseline;
                    m.size = {metrics.width, metrics.height};
                    m.baseline = metrics.baseline;
                    m.symbol = s;
                } else if constexpr (std::is_same_v<T, RoundedRectangleValues> ||
                                     std::is_same_v<T, CapsuleValues> ||
                                     std::is_same_v<T, RectangleValues>) {
                    // Shapes take whatever is proposed, infinite included, so in distribute they
                    // count as infinitely flexible; an unbounded axis falls back to 10.
                    m.size = {p.width.value_or(shapeIdealLength),
                              p.height.value_or(shapeIdealLength)};
                } else if constexpr (std::is_same_v<T, LinkValues> ||
                                     std::is_same_v<T, ButtonValues>) {
                    // Links and buttons measure as their first child; with no children they have
                    // zero size.
                    if (!node.children.empty()) {
                        const Node& label = *node.children.front();
                        m = bare(measure(label, label.modifiers.size(), p, env, Axis::none));
                    }
                }
            },
            node.element);
        return m;
    }

    static Alignment zAlignment(const Node& node) {
        if (auto* z = node.as<ZStackValues>()) return z->alignment;
        return Alignment::topLeading();
    }

    static Size spacerSize(const SpacerValues& s, ProposedSize p, Axis axis) {
        // In an HStack offered 50 a Spacer is 50 by 0; offered 0 it is 8 by 0, its minimum.
        double min = s.minLength.value_or(defaultSpacing);
        auto grow = [&](std::optional<double> offered) {
            return offered ? std::max(min, *offered) : min;
        };
        switch (axis) {
        case Axis::horizontal:
            return {grow(p.width), 0};
        case Axis::vertical:
            return {0, grow(p.height)};
        case Axis::none:
            // Outside a stack a Spacer grows on both axes.
            return {grow(p.width), grow(p.height)};
        }
        return {};
    }

    Measured setText(const std::string& text, ProposedSize p, const TextEnvironment& env) {
        TextBox box;
        box.pointSize = env.size;
        box.weight = env.weight;
        box.tabularDigits = env.monospacedDigit;
        // The text's lines line up with the edge the layout calls leading; the measurer takes the
        // alignment by the widget's edges, so in right to left leading is the right edge.
        box.alignment = mirroredWidth_ ? turnedRound(env.alignment) : env.alignment;
        double lineHeight = measurer_.lineHeight(box.pointSize, box.weight);
        // The text is set within its line limit first; the room's height limits it further only
        // when it would not fit, so that most texts are set once whatever height they are offered.
        box.rightToLeft = mirroredWidth_.has_value();
        // The first measure has no width limit, only the line limit, giving the text's natural
        // size.
        TextRequest request{text,         box.pointSize, box.weight,    box.tabularDigits,
                            std::nullopt, env.lines(),   box.alignment, box.rightToLeft};
        TextMetrics metrics = measurer_.measureText(request);
        // An infinite width counts as unbounded, like no width at all.
        bool bounded = p.width && std::isfinite(*p.width);
        // At zero or negative width the measurer is not asked: the result is one empty line,
        // truncated whenever there is text.
        if (bounded && *p.width <= 0) {
            request.width = 0.0;
            metrics.width = 0;
            metrics.height = lineHeight;
            metrics.lines = 1;
            metrics.truncated = !text.empty();
            metrics.shown.clear();
        } else {
            // Measured again at the offered width only if the natural width overflows it, with a
            // small tolerance, or the line limit already truncated it.
            if (bounded && (metrics.width > *p.width + 1e-6 || metrics.truncated)) {
                request.width = *p.width;
                metrics = measurer_.measureText(request);
            }
            if (p.height && std::isfinite(*p.height) && lineHeight > 0) {
                // The number of whole lines that fit, at least 1: height 50 with line height 17
                // gives 2, so a text set in 3 lines is measured again with a limit of 2.
                int fit = std::max(1, static_cast<int>(std::floor(*p.height / lineHeight + 1e-6)));
                if (metrics.lines > fit) {
                    request.maxLines = request.maxLines ? std::min(*request.maxLines, fit) : fit;
                    // Keeps the width the lines were set at, so that limiting lines does not
                    // change the wrapping.
                    if (!request.width) request.width = metrics.width;
                    metrics = measurer_.measureText(request);
                }
            }
            // Shrinking is tried only when the width is bounded, the text is still truncated and a
            // factor below 1 allows it.
            if (bounded && metrics.truncated && env.minimumScaleFactor < 1)
                metrics = shrinkToFit(request, env.minimumScaleFactor, box);
        }
        // The box records the final request so that drawing sets the text exactly as it was
        // measured.
        box.maxLines = request.maxLines;
        box.wrapWidth = request.width;
        box.firstBaseline = metrics.firstBaseline;
        box.lines = metrics.lines;
        box.truncated = metrics.truncated;
        box.shown = metrics.shown;
        Measured m;
        m.size = {metrics.width, metrics.height};
        m.baseline = metrics.firstBaseline;
        m.text = std::move(box);
        return m;
    }

    // The largest size down to the floor at which the text fits; at the floor it is cut off.
    TextMetrics shrinkToFit(TextRequest request, double floorFactor, TextBox& box) {
        // The full size already truncated, so it is never tried again; only the floor and sizes
        // between are.
        const double full = request.size;
        request.size = full * floorFactor;
        TextMetrics smallest = measurer_.measureText(request);
        // If even the floor truncates, the text stays at the floor, cut off.
        if (smallest.truncated) {
            box.pointSize = request.size;
            return smallest;
        }
        double low = floorFactor, high = 1;
        TextMetrics best = smallest;
        // Binary search on the factor: `low` always holds a factor that fits and `high` one that
        // truncates. Six halvings of a range from 0.5 to 1 leave a step of about 0.008.
        for (int step = 0; step < 6; ++step) {
            double mid = (low + high) / 2;
            request.size = full * mid;
            TextMetrics m = measurer_.measureText(request);
            if (m.truncated)
                high = mid;
            else
                low = mid, best = m;
        }
        box.pointSize = full * low;
        return best;
    }

    double spacingBetween(const Node& a, const Node& b, Axis axis,
                          std::optional<double> spacing) const {
        // An explicit spacing applies to every pair, Spacers included.
        if (spacing) return *spacing;
        if (isSpacer(a) || isSpacer(b)) return 0;
        if (axis == Axis::vertical && isText(a) && isText(b)) return textAboveTextSpacing;
        return defaultSpacing;
    }

    StackPlan planStack(const Node& node, Axis axis, std::optional<double> spacing,
                        Alignment alignment, ProposedSize p, const TextEnvironment& env) {
        // The children vector allocates from the arena, like the plan that will hold it.
        StackPlan plan{std::pmr::vector<PlannedChild>(&arena_)};
        plan.children.reserve(node.children.size());
        flatten(node, plan.children);
        auto& kids = plan.children;
        const std::size_t n = kids.size();
        // An empty stack has zero size and no baseline.
        if (n == 0) return plan;
        double gapTotal = 0;
        for (std::size_t i = 1; i < n; ++i) {
            // Each gap is stored on the later child of the pair, so the first child's gap stays 0.
            kids[i].gap = spacingBetween(*kids[i - 1].node, *kids[i].node, axis, spacing);
            gapTotal += kids[i].gap;
        }
        const auto minor = across(p, axis);
        // Records the proposal and the cached measurement on the child, and returns its length
        // along the axis.
        auto measureChild = [&](PlannedChild& child, std::optional<double> major) {
            child.proposal = proposing(axis, major, minor);
            child.measured =
                &measure(*child.node, child.node->modifiers.size(), child.proposal, env, axis);
            return along(child.measured->size, axis);
        };
        // A bounded length is shared out after the gaps; unbounded, each child is measured with no
        // limit along the axis.
        if (const auto offered = along(p, axis)) {
            distribute(plan, axis, *offered - gapTotal, minor, env, measureChild);
        } else {
            for (auto& child : kids)
                measureChild(child, std::nullopt);
        }

        // Declaration order along the axis; the stack's alignment across it.
        double major = 0, minorExtent = 0, above = 0, below = 0;
        for (auto& child : kids) {
            major += child.gap;
            child.position = axis == Axis::vertical ? Point{0, major} : Point{major, 0};
            major += along(child.measured->size, axis);
            double cross = across(child.measured->size, axis);
            minorExtent = std::max(minorExtent, cross);
            // A child without a baseline counts as if its baseline were its bottom edge.
            double b = child.measured->baseline.value_or(cross);
            above = std::max(above, b);
            below = std::max(below, cross - b);
        }
        bool byBaseline =
            axis == Axis::horizontal && alignment.vertical == VerticalAlignment::firstTextBaseline;
        // Aligned on baselines, the stack is as tall as the deepest ascent plus the deepest
        // descent: a child 20 tall with baseline 15 and one 30 tall with baseline 10 give 15 + 20
        // = 35, taller than either.
        if (byBaseline) minorExtent = above + below;
        plan.size = axis == Axis::vertical ? Size{minorExtent, major} : Size{major, minorExtent};
        for (auto& child : kids) {
            Size s = child.measured->size;
            if (axis == Axis::vertical) {
                child.position.x = (minorExtent - s.width) * factor(alignment.horizontal);
            } else if (byBaseline) {
                // Puts the child's baseline at `above`, where every child's baseline meets.
                child.position.y = above - child.measured->baseline.value_or(s.height);
            } else {
                child.position.y = (minorExtent - s.height) * factor(alignment.vertical);
            }
            // The stack's baseline is the first child's in order that has one.
            if (!plan.baseline && child.measured->baseline)
                plan.baseline = child.position.y + *child.measured->baseline;
        }
        return plan;
    }

    // Shares `room` out among the children: by priority groups, highest first, each offered what
    // the lower groups leave at their minimum; inside a group the least flexible child first,
    // each offered an equal share of what is left (Spacers after the others, see the header).
    template <class MeasureChild>
    void distribute(StackPlan& plan, Axis axis, double room, std::optional<double> minor,
                    const TextEnvironment& env, MeasureChild& measureChild) {
        // Relies on measureChild filling proposal and measured for every child, which the priority
        // loop does since every child's priority becomes a level.
        auto& kids = plan.children;
        const std::size_t n = kids.size();
        for (auto& child : kids) {
            std::size_t level = child.node->modifiers.size();
            // Each child is measured at zero and at infinite length along the axis; the difference
            // is how far it can grow.
            double lo = along(
                measure(*child.node, level, proposing(axis, 0.0, minor), env, axis).size, axis);
            double hi = along(
                measure(*child.node, level, proposing(axis, inf, minor), env, axis).size, axis);
            child.minimum = lo;
            child.flexibility = std::isinf(hi) ? inf : hi - lo;
            child.priority = layoutPriority(*child.node);
        }
        // Spacers after the others, then the least flexible first; ties keep declaration order.
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        // The comparator puts non-spacers before spacers, then ascends by flexibility; stable_sort
        // keeps declaration order on ties.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            bool spacerA = isSpacer(*kids[a].node), spacerB = isSpacer(*kids[b].node);
            if (spacerA != spacerB) return spacerB;
            return kids[a].flexibility < kids[b].flexibility;
        });

        double remaining = room;
        std::optional<double> level;
        // Each pass takes the highest priority below the last one handled, and ends when none is
        // left.
        while (true) {
            // The next lower priority present.
            std::optional<double> next;
            for (auto& child : kids)
                if ((!level || child.priority < *level) && (!next || child.priority > *next))
                    next = child.priority;
            if (!next) break;
            level = next;
            // Lower groups keep their minimums in reserve, and within a group the spacers'
            // minimums are kept back while the others are offered.
            double lowerMinimum = 0, spacerMinimum = 0;
            std::size_t others = 0, spacers = 0;
            for (auto& child : kids) {
                if (child.priority < *level) {
                    lowerMinimum += child.minimum;
                } else if (child.priority == *level) {
                    if (isSpacer(*child.node))
                        spacerMinimum += child.minimum, ++spacers;
                    else
                        ++others;
                }
            }
            double available = remaining - lowerMinimum;
            double used = 0;
            for (std::size_t i : order) {
                PlannedChild& child = kids[i];
                if (child.priority != *level) continue;
                // Each child gets an equal share of what is still unclaimed among those not yet
                // offered. Room 200 with a text of flexibility 150 and a Spacer of minimum 8: the
                // text is offered 192 and takes 150, then the Spacer is offered 50.
                double offer = isSpacer(*child.node)
                                   ? available / static_cast<double>(spacers--)
                                   : (available - spacerMinimum) / static_cast<double>(others--);
                // A negative share is offered as 0; the child may still take more than it is
                // offered, up to its minimum.
                double taken = measureChild(child, std::max(0.0, offer));
                available -= taken;
                used += taken;
            }
            // Lower groups work from what this group left, less their own reserve.
            remaining -= used;
        }
    }

    StackPlan planZStack(const Node& node, Alignment alignment, ProposedSize p,
                         const TextEnvironment& env) {
        StackPlan plan{std::pmr::vector<PlannedChild>(&arena_)};
        plan.children.reserve(node.children.size());
        for (auto& child : node.children) {
            // Every child is offered the ZStack's whole proposal.
            PlannedChild planned{child.get(), p};
            planned.measured = &measure(*child, child->modifiers.size(), p, env, Axis::none);
            // The stack is as wide as its widest child and as tall as its tallest, which may be
            // two different children.
            plan.size.width = std::max(plan.size.width, planned.measured->size.width);
            plan.size.height = std::max(plan.size.height, planned.measured->size.height);
            plan.children.push_back(planned);
        }
        for (auto& child : plan.children) {
            child.position = aligned(alignment, plan.size, child.measured->size);
            if (!plan.baseline && child.measured->baseline)
                plan.baseline = child.position.y + *child.measured->baseline;
        }
        return plan;
    }

    void placeElement(const Node& node, ProposedSize p, Point origin, const TextEnvironment& env,
                      Point shift, const Measured& m, LayoutBox& box) {
        // Text and symbol reach the box only here, from the level 0 measurement.
        box.text = m.text;
        box.symbol = m.symbol;
        // Stacks place their children where measuring planned them.
        const StackPlan* plan = m.plan.get();
        Axis childAxis = Axis::none;
        if (node.as<VStackValues>()) {
            childAxis = Axis::vertical;
        } else if (node.as<HStackValues>()) {
            childAxis = Axis::horizontal;
        } else if (node.as<LinkValues>() || node.as<ButtonValues>()) {
            if (node.children.empty()) return;
            const Node& label = *node.children.front();
            LayoutBox child = emptyBox(label);
            // A link or button places its label at its own origin with its own proposal, so the
            // label's box is its only child.
            place(label, label.modifiers.size(), p, origin, env, Axis::none, shift, child);
            box.children.push_back(std::move(child));
            return;
        }
        // Elements without a plan have no children to place.
        if (!plan) return;
        std::vector<LayoutBox> placed;
        placed.reserve(plan->children.size());
        for (const PlannedChild& planned : plan->children) {
            const Node& child = *planned.node;
            LayoutBox childBox = emptyBox(child);
            // Each child is placed with the proposal it was measured with, at its planned position
            // relative to the stack.
            place(child, child.modifiers.size(), planned.proposal,
                  {origin.x + planned.position.x, origin.y + planned.position.y}, env, childAxis,
                  shift, childBox);
            placed.push_back(std::move(childBox));
        }
        std::size_t next = 0;
        // Only vertical and horizontal stacks flattened their ForEach children, so only they are
        // regrouped.
        regroup(node, placed, next, box, childAxis != Axis::none);
    }

    // Puts the boxes of a stack's flattened children back under their ForEach nodes.
    void regroup(const Node& parent, std::vector<LayoutBox>& placed, std::size_t& next,
                 LayoutBox& box, bool flattened) const {
        // Walks the children in the same order as flatten, taking the placed boxes one by one; a
        // ForEach without modifiers gets a group box holding its own children.
        for (auto& child : parent.children) {
            if (flattened && child->as<ForEachValues>() && child->modifiers.empty()) {
                LayoutBox group = emptyBox(*child);
                regroup(*child, placed, next, group, true);
                // A group's frame is the union of its children's frames; an empty group is
                // zero-sized at the stack's origin.
                group.content = unionOf(group.children, box.content);
                box.children.push_back(std::move(group));
            } else if (next < placed.size()) {
                box.children.push_back(std::move(placed[next++]));
            }
        }
    }

    static Rect unionOf(const std::vector<LayoutBox>& boxes, Rect fallback) {
        // With no boxes the result keeps the fallback's origin with zero size.
        if (boxes.empty()) return {fallback.x, fallback.y, 0, 0};
        Rect r = boxes.front().frame();
        for (auto& b : boxes) {
            Rect f = b.frame();
            double x0 = std::min(r.x, f.x), y0 = std::min(r.y, f.y);
            double x1 = std::max(r.maxX(), f.maxX()), y1 = std::max(r.maxY(), f.maxY());
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        return r;
    }

    // Shared with every LayoutBox through emptyBox, which keeps the whole tree alive after the
    // engine is gone.
    const NodePtr root_;
    const TextMeasurer& measurer_;
    const std::optional<double> mirroredWidth_;
    // Everything a layout allocates lives as long as the layout: it comes from one arena, freed
    // at once at the end.
    using Allocator = std::pmr::polymorphic_allocator<std::byte>;
    // Starts with a 64 KiB buffer and grows; nothing is freed until the engine is destroyed.
    std::pmr::monotonic_buffer_resource arena_{64 * 1024};
    // Declared after arena_, so it is destroyed first, releasing the cached plans before their
    // memory goes.
    std::pmr::unordered_map<Key, Measured, KeyHash> cache_{&arena_};
};

} // namespace

LayoutBox layout(NodePtr root, Size size, const TextMeasurer& measurer, LayoutDirection direction) {
    // Taken before root is moved into the engine; the engine's ownership keeps it valid.
    const Node& top = *root;
    // In right to left, the root width is what every frame is mirrored across.
    Engine engine(std::move(root), measurer,
                  direction == LayoutDirection::rightToLeft ? std::optional<double>(size.width)
                                                            : std::nullopt);
    LayoutBox box = engine.emptyBox(top);
    // The root is proposed the whole size at the origin, with default text settings and no stack
    // axis.
    engine.place(top, top.modifiers.size(), ProposedSize::of(size), {0, 0}, TextEnvironment{},
                 Axis::none, {0, 0}, box);
    return box;
}

} // namespace platform::ui
