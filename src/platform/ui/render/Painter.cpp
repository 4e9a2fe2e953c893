// From laid-out content to drawing steps and tap regions.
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
    Painter(DisplayList& list, const Palette& palette, Point origin, LayoutDirection direction)
        : list_(list), palette_(palette), origin_(origin), direction_(direction) {}

    void view(const Node& node, const LayoutBox& box, const ShapeStyle& style) {
        level(node, box, node.modifiers.size(), style, false);
    }

private:
    // Draws the view made of the element and its first `k` modifiers; `styled` says a fill or
    // stroke modifier already drew the shape.
    void level(const Node& node, const LayoutBox& box, std::size_t k, const ShapeStyle& style,
               bool styled) {
        if (k == 0) {
            element(node, box, style, styled);
            return;
        }
        const Modifier& modifier = node.modifiers[k - 1];
        if (auto* f = std::get_if<ForegroundStyle>(&modifier)) {
            level(node, box, k - 1, f->style, styled);
        } else if (std::holds_alternative<Background>(modifier)) {
            attachments(box, k - 1, style);
            level(node, box, k - 1, style, styled);
        } else if (std::holds_alternative<Overlay>(modifier)) {
            level(node, box, k - 1, style, styled);
            attachments(box, k - 1, style);
        } else if (auto* fill = std::get_if<Fill>(&modifier)) {
            if (node.isShape())
                list_.items.emplace_back(FillShape{
                    shapeOf(node, moved(box.frameAfter(static_cast<int>(k) - 2), origin_)),
                    palette_.resolve(fill->style)});
            level(node, box, k - 1, style, true);
        } else if (auto* stroke = std::get_if<StrokeBorder>(&modifier)) {
            if (node.isShape())
                list_.items.emplace_back(StrokeShapeBorder{
                    shapeOf(node, moved(box.frameAfter(static_cast<int>(k) - 2), origin_)),
                    stroke->lineWidth, palette_.resolve(stroke->style)});
            level(node, box, k - 1, style, true);
        } else {
            level(node, box, k - 1, style, styled);
        }
    }

    void attachments(const LayoutBox& box, std::size_t modifierIndex, const ShapeStyle& style) {
        for (auto& [index, attachment] : box.attachments)
            if (index == modifierIndex && attachment.node)
                view(*attachment.node, attachment, style);
    }

    void element(const Node& node, const LayoutBox& box, const ShapeStyle& style, bool styled) {
        Rect frame = moved(box.content, origin_);
        if (auto* text = node.as<TextValues>()) {
            if (!box.text || text->text.empty()) return;
            const TextBox& t = *box.text;
            list_.items.emplace_back(DrawText{frame, text->text, t.pointSize, t.weight,
                                              t.tabularDigits, t.wrapWidth, t.maxLines, t.alignment,
                                              palette_.resolve(style)});
        } else if (auto* image = node.as<ImageValues>()) {
            if (!box.symbol) return;
            bool mirrored =
                direction_ == LayoutDirection::rightToLeft && mirroredRightToLeft(image->symbol);
            list_.items.emplace_back(DrawSymbol{frame, image->symbol, box.symbol->pointSize,
                                                box.symbol->weight, palette_.resolve(style),
                                                mirrored});
        } else if (node.isShape()) {
            // A shape with no fill of its own is filled with the foreground style.
            if (!styled)
                list_.items.emplace_back(FillShape{shapeOf(node, frame), palette_.resolve(style)});
        } else {
            for (std::size_t i = 0; i < node.children.size() && i < box.children.size(); ++i)
                view(*node.children[i], box.children[i], style);
        }
    }

    DisplayList& list_;
    const Palette& palette_;
    Point origin_;
    LayoutDirection direction_;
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

DisplayList paint(const Node& content, const LayoutBox& layout, const Palette& palette, Size widget,
                  const WidgetSettings& settings, LayoutDirection direction) {
    DisplayList list;
    list.size = widget;
    ShapePath container{ShapePath::Kind::roundedRectangle,
                        {0, 0, widget.width, widget.height},
                        settings.cornerRadius,
                        true};
    // The background is the widget's shape. Content stays inside the margins, which keep clear
    // of the corners' curves, so nothing is clipped (clipping to a curve costs more than all the
    // drawing it guards).
    RGBA background = palette.background();
    if (auto* c = containerBackgroundOf(content)) background = palette.resolve(c->style);
    list.items.emplace_back(FillShape{container, background});
    Painter(list, palette, {settings.contentMargin, settings.contentMargin}, direction)
        .view(content, layout, ShapeStyle::primary());
    return list;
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
