#include "platform/ui/render/WidgetRenderer.h"

#include "platform/ui/layout/LayoutEngine.h"
#include "platform/ui/render/CairoPlayer.h"
#include "platform/ui/render/WebPPlayer.h"
#include "platform/ui/tree/View.h"

#include <algorithm>

namespace platform::ui {

WidgetRenderer::WidgetRenderer(WidgetSettings settings, std::string_view locale)
    : settings_(settings), measurer_(locale) {}

WidgetPicture WidgetRenderer::render(NodePtr content, const Environment& environment) const {
    std::lock_guard lock(mutex_);
    WidgetPicture picture;
    picture.size = settings_.sizeOf(environment.widgetFamily);
    picture.content = content ? std::move(content) : View().node();
    const double margin = settings_.contentMargin;
    Size room{std::max(0.0, picture.size.width - 2 * margin),
              std::max(0.0, picture.size.height - 2 * margin)};
    picture.layout = layout(picture.content, room, measurer_, environment.layoutDirection);
    Palette palette(environment.colorScheme, settings_.accentLight, settings_.accentDark);
    picture.environment = environment;
    picture.displayList =
        paint(*picture.content, picture.layout, palette, picture.size, settings_, environment);
    picture.hitRegions = hitRegions(*picture.content, picture.layout, picture.size, margin);
    return picture;
}

std::vector<HitRegion> WidgetRenderer::regions(const NodePtr& content,
                                               const Environment& environment) const {
    if (!content) return {};
    std::lock_guard lock(mutex_);
    Size size = settings_.sizeOf(environment.widgetFamily);
    const double margin = settings_.contentMargin;
    Size room{std::max(0.0, size.width - 2 * margin), std::max(0.0, size.height - 2 * margin)};
    LayoutBox box = layout(content, room, measurer_, environment.layoutDirection);
    return hitRegions(*content, box, size, margin);
}

TapTarget WidgetRenderer::targetAt(const NodePtr& content, const Environment& environment,
                                   Point point) const {
    std::optional<HitRegion> hit = hitTest(regions(content, environment), point);
    if (!hit) return {};
    if (hit->kind == HitRegion::Kind::button) return TapTarget::button(hit->intent);
    return TapTarget::link(hit->url);
}

std::vector<AuditedText> WidgetRenderer::auditTexts(const WidgetPicture& picture) const {
    std::lock_guard lock(mutex_);
    return platform::ui::auditTexts(picture.layout, picture.size, settings_.contentMargin,
                                    measurer_);
}

void WidgetRenderer::forgetTexts() const {
    std::lock_guard lock(mutex_);
    measurer_.clear();
}

std::string WidgetRenderer::png(const WidgetPicture& picture, double scale) const {
    std::lock_guard lock(mutex_);
    return playPng(picture.displayList, scale, measurer_);
}

std::string WidgetRenderer::svg(const WidgetPicture& picture) const {
    std::lock_guard lock(mutex_);
    return playSvg(picture.displayList, measurer_);
}

void WidgetRenderer::drawOffscreen(const WidgetPicture& picture, double scale) const {
    std::lock_guard lock(mutex_);
    playOffscreen(picture.displayList, scale, measurer_);
}

Raster WidgetRenderer::raster(const WidgetPicture& picture, double scale) const {
    return raster(picture.displayList, scale);
}

std::string WidgetRenderer::png(const DisplayList& list, double scale) const {
    std::lock_guard lock(mutex_);
    return playPng(list, scale, measurer_);
}

std::string WidgetRenderer::svg(const DisplayList& list) const {
    std::lock_guard lock(mutex_);
    return playSvg(list, measurer_);
}

Raster WidgetRenderer::raster(const DisplayList& list, double scale) const {
    std::lock_guard lock(mutex_);
    return playRaster(list, scale, measurer_);
}

void WidgetRenderer::drawOffscreen(const DisplayList& list, double scale) const {
    std::lock_guard lock(mutex_);
    playOffscreen(list, scale, measurer_);
}

std::string WidgetRenderer::webp(const std::vector<std::pair<DisplayList, int>>& frames,
                                 double scale) const {
    std::lock_guard lock(mutex_);
    return playAnimatedWebP(frames, scale, measurer_);
}

EntryTransition WidgetRenderer::transition(const WidgetPicture& from,
                                           const WidgetPicture& to) const {
    return EntryTransition(keyed(from), keyed(to));
}

KeyedPaint WidgetRenderer::keyed(const WidgetPicture& picture) const {
    Palette palette(picture.environment.colorScheme, settings_.accentLight, settings_.accentDark);
    return paintKeyed(*picture.content, picture.layout, palette, picture.size, settings_,
                      picture.environment);
}

} // namespace platform::ui
