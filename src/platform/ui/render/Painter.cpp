// From laid-out content to drawing steps and tap regions.
#include "platform/ui/render/KeyedPaint.h"
#include "platform/ui/render/ModeTint.h"
#include "platform/ui/render/WidgetRenderer.h"

#include "platform/ui/render/Symbols.h"

namespace platform::ui {

namespace {

ShapePath shapeOf(const Node& node, Rect rect) {
    ShapePath path;
    path.rect = rect;
    if (auto* r = node.as<RoundedRectangleValues>()) {
        path.kind = ShapePath::Kind::roundedRectangle;
        path.cornerRadius = r->cornerRadius;
        path.continuous = r->style == RoundedCornerStyle::continuous;
    } else if (auto* c = node.as<CapsuleValues>()) {
        path.kind = ShapePath::Kind::capsule;
        path.continuous = c->style == RoundedCornerStyle::continuous;
    }
    return path;
}

Rect moved(Rect r, Point by) {
    return r.offsetBy(by.x, by.y);
}

class Painter {
public:
    // With `keys`, every step is also told which view drew it.
    // `behind` is what the content is drawn on: the widget's background or the host's backdrop.
    Painter(DisplayList& list, const Palette& palette, const ModeTint& tint, RGBA behind,
            Point origin, LayoutDirection direction, KeyedPaint* keys = nullptr)
        : list_(list), palette_(palette), tint_(tint), behind_(behind), origin_(origin),
          direction_(direction), keys_(keys) {}

    void view(const Node& node, const LayoutBox& box, const ShapeStyle& style, bool accentable,
              const std::string& step = "0") {
        const int outer = current_;
        if (keys_) enter(node, box, step);
        level(node, box, node.modifiers.size(), style, false, accentable);
        current_ = outer;
    }

private:
    void enter(const Node& node, const LayoutBox& box, const std::string& step) {
        PaintedView painted;
        painted.key = current_ < 0 ? step : keys_->views[current_].key + "/" + step;
        painted.parent = current_;
        if (auto* t = node.modifier<Transition>()) painted.transition = *t;
        painted.frame = moved(box.frame(), origin_);
        current_ = static_cast<int>(keys_->views.size());
        keys_->views.push_back(std::move(painted));
    }

    void emit(DisplayItem item) {
        list_.items.push_back(std::move(item));
        if (keys_) keys_->viewOfItem.push_back(current_);
    }

    // `ink`: for a text, symbol or outline rather than a fill.
    RGBA colour(const ShapeStyle& style, bool accentable, bool ink = false) const {
        const RGBA resolved = palette_.resolve(style);
        return onSolid_ ? tint_.applyOnSolid(resolved, accentable, behind_)
                        : tint_.apply(resolved, accentable, ink);
    }

    static bool given(const ShapeStyle& style) {
        return style.kind == ShapeStyle::Kind::color && style.color.kind == Color::Kind::sRGB;
    }

    // Whether the node, with its first `count` modifiers, is a shape filled with a colour that
    // hides what is behind it.
    bool solidShape(const Node& node, std::size_t count) const {
        if (!node.isShape()) return false;
        for (std::size_t i = 0; i < count && i < node.modifiers.size(); ++i)
            if (auto* fill = std::get_if<Fill>(&node.modifiers[i]);
                fill && palette_.resolve(fill->style).a >= 0.5)
                return true;
        return false;
    }

    bool solidBackground(const LayoutBox& box, std::size_t modifierIndex) const {
        for (auto& [index, attachment] : box.attachments)
            if (index == modifierIndex && attachment.node &&
                solidShape(*attachment.node, attachment.node->modifiers.size()))
                return true;
        return false;
    }

    // Draws with parts marked as lying on a solid shape while `draw` runs.
    template <typename Draw> void onSolid(bool solid, Draw&& draw) {
        const bool outer = onSolid_;
        onSolid_ = outer || solid;
        draw();
        onSolid_ = outer;
    }

    // Draws the view made of the element and its first `k` modifiers; `styled` says a fill or
    // stroke modifier already drew the shape.
    void level(const Node& node, const LayoutBox& box, std::size_t k, const ShapeStyle& style,
               bool styled, bool accentable) {
        if (k == 0) {
            element(node, box, style, styled, accentable);
            return;
        }
        const Modifier& modifier = node.modifiers[k - 1];
        if (auto* f = std::get_if<ForegroundStyle>(&modifier)) {
            level(node, box, k - 1, f->style, styled, accentable);
        } else if (auto* a = std::get_if<WidgetAccentable>(&modifier)) {
            level(node, box, k - 1, style, styled, a->accentable);
        } else if (std::holds_alternative<Background>(modifier)) {
            attachments(box, k - 1, style, accentable);
            onSolid(solidBackground(box, k - 1),
                    [&] { level(node, box, k - 1, style, styled, accentable); });
        } else if (std::holds_alternative<Overlay>(modifier)) {
            level(node, box, k - 1, style, styled, accentable);
            onSolid(solidShape(node, k - 1), [&] { attachments(box, k - 1, style, accentable); });
        } else if (auto* fill = std::get_if<Fill>(&modifier)) {
            if (node.isShape())
                emit(FillShape{
                    shapeOf(node, moved(box.frameAfter(static_cast<int>(k) - 2), origin_)),
                    colour(fill->style, accentable)});
            level(node, box, k - 1, style, true, accentable);
        } else if (auto* stroke = std::get_if<StrokeBorder>(&modifier)) {
            if (node.isShape())
                emit(StrokeShapeBorder{
                    shapeOf(node, moved(box.frameAfter(static_cast<int>(k) - 2), origin_)),
                    stroke->lineWidth, colour(stroke->style, accentable, true),
                    given(stroke->style)});
            level(node, box, k - 1, style, true, accentable);
        } else {
            level(node, box, k - 1, style, styled, accentable);
        }
    }

    void attachments(const LayoutBox& box, std::size_t modifierIndex, const ShapeStyle& style,
                     bool accentable) {
        for (auto& [index, attachment] : box.attachments)
            if (index == modifierIndex && attachment.node)
                view(*attachment.node, attachment, style, accentable,
                     keys_ ? "m" + std::to_string(index) + ":" + attachment.node->viewName()
                           : std::string());
    }

    // The step to a child: its item id in a ForEach, else its position and view name.
    std::string childStep(const Node& parent, std::size_t i) const {
        if (!keys_) return {};
        if (auto* each = parent.as<ForEachValues>(); each && i < each->ids.size())
            return "#" + each->ids[i];
        return std::to_string(i) + ":" + parent.children[i]->viewName();
    }

    void element(const Node& node, const LayoutBox& box, const ShapeStyle& style, bool styled,
                 bool accentable) {
        Rect frame = moved(box.content, origin_);
        if (auto* text = node.as<TextValues>()) {
            if (!box.text || text->text.empty()) return;
            const TextBox& t = *box.text;
            emit(DrawText{frame, text->text, t.pointSize, t.weight, t.tabularDigits, t.wrapWidth,
                          t.maxLines, t.alignment, colour(style, accentable, true), given(style),
                          t.rightToLeft});
        } else if (auto* image = node.as<ImageValues>()) {
            if (!box.symbol) return;
            bool mirrored =
                direction_ == LayoutDirection::rightToLeft && mirroredRightToLeft(image->symbol);
            emit(DrawSymbol{frame, image->symbol, box.symbol->pointSize, box.symbol->weight,
                            colour(style, accentable, true), mirrored, given(style)});
        } else if (node.isShape()) {
            // A shape with no fill of its own is filled with the foreground style.
            if (!styled) emit(FillShape{shapeOf(node, frame), colour(style, accentable)});
        } else {
            for (std::size_t i = 0; i < node.children.size() && i < box.children.size(); ++i)
                view(*node.children[i], box.children[i], style, accentable, childStep(node, i));
        }
    }

    DisplayList& list_;
    const Palette& palette_;
    const ModeTint& tint_;
    RGBA behind_;
    Point origin_;
    LayoutDirection direction_;
    KeyedPaint* keys_;
    int current_ = -1;
    bool onSolid_ = false;
};

const ContainerBackground* containerBackgroundOf(const Node& node) {
    if (auto* c = node.modifier<ContainerBackground>()) return c;
    for (auto& child : node.children)
        if (auto* c = containerBackgroundOf(*child)) return c;
    return nullptr;
}

void collectRegions(const Node& node, const LayoutBox& box, Point origin,
                    std::vector<HitRegion>& out, std::vector<HitRegion>& widgetURLs, Size widget) {
    if (auto* link = node.as<LinkValues>())
        out.push_back({HitRegion::Kind::link, moved(box.content, origin), link->url, {}});
    if (auto* button = node.as<ButtonValues>())
        out.push_back({HitRegion::Kind::button, moved(box.content, origin), {}, button->intent});
    // The widget URL takes every tap outside links and buttons, wherever it is set.
    if (auto* url = node.modifier<WidgetURL>())
        widgetURLs.push_back(
            {HitRegion::Kind::widgetURL, {0, 0, widget.width, widget.height}, url->url, {}});
    for (std::size_t i = 0; i < node.children.size() && i < box.children.size(); ++i)
        collectRegions(*node.children[i], box.children[i], origin, out, widgetURLs, widget);
    for (auto& [index, attachment] : box.attachments)
        if (attachment.node)
            collectRegions(*attachment.node, attachment, origin, out, widgetURLs, widget);
}

} // namespace

namespace {

void paintInto(DisplayList& list, const Node& content, const LayoutBox& layout,
               const Palette& palette, const Environment& environment, Size widget,
               const WidgetSettings& settings, KeyedPaint* keys) {
    list.size = widget;
    ShapePath container{ShapePath::Kind::roundedRectangle,
                        {0, 0, widget.width, widget.height},
                        settings.cornerRadius,
                        true};
    ModeTint tint(environment.widgetRenderingMode, palette);
    // The background is the widget's shape. Content stays inside the margins, which keep clear
    // of the corners' curves, so nothing is clipped (clipping to a curve costs more than all the
    // drawing it guards).
    RGBA own = palette.background();
    if (auto* c = containerBackgroundOf(content)) own = palette.resolve(c->style);
    const std::optional<RGBA> backdrop =
        tint.backdrop(own, environment.showsWidgetContainerBackground);
    if (backdrop) {
        list.items.emplace_back(FillShape{container, *backdrop});
        if (keys) {
            keys->views.push_back({"container", -1, std::nullopt, container.rect});
            keys->viewOfItem.push_back(0);
        }
    }
    Painter(list, palette, tint, backdrop.value_or(own),
            {settings.contentMargin, settings.contentMargin}, environment.layoutDirection, keys)
        .view(content, layout, ShapeStyle::primary(), false);
}

} // namespace

DisplayList paint(const Node& content, const LayoutBox& layout, const Palette& palette, Size widget,
                  const WidgetSettings& settings, const Environment& environment) {
    DisplayList list;
    paintInto(list, content, layout, palette, environment, widget, settings, nullptr);
    return list;
}

KeyedPaint paintKeyed(const Node& content, const LayoutBox& layout, const Palette& palette,
                      Size widget, const WidgetSettings& settings, const Environment& environment) {
    KeyedPaint keyed;
    paintInto(keyed.list, content, layout, palette, environment, widget, settings, &keyed);
    return keyed;
}

std::vector<HitRegion> hitRegions(const Node& content, const LayoutBox& layout, Size widget,
                                  double margin) {
    std::vector<HitRegion> regions, widgetURLs;
    collectRegions(content, layout, {margin, margin}, regions, widgetURLs, widget);
    // The outermost widget URL is the one the host keeps.
    if (!widgetURLs.empty()) regions.push_back(widgetURLs.front());
    return regions;
}

const char* name(HitRegion::Kind k) {
    switch (k) {
    case HitRegion::Kind::link:
        return "link";
    case HitRegion::Kind::button:
        return "button";
    case HitRegion::Kind::widgetURL:
        return "widgetURL";
    }
    return "link";
}

std::optional<HitRegion> hitTest(const std::vector<HitRegion>& regions, Point point) {
    for (auto it = regions.rbegin(); it != regions.rend(); ++it)
        if (it->kind != HitRegion::Kind::widgetURL && it->rect.contains(point)) return *it;
    for (auto& region : regions)
        if (region.kind == HitRegion::Kind::widgetURL && region.rect.contains(point)) return region;
    return std::nullopt;
}

} // namespace platform::ui
