#include "platform/ui/render/WidgetRenderer.h"

#include "platform/ui/layout/LayoutEngine.h"
#include "platform/ui/render/CairoPlayer.h"
#include "platform/ui/tree/View.h"

#include <algorithm>

namespace platform::ui {

WidgetRenderer::WidgetRenderer(WidgetSettings settings) : settings_(settings) {}

WidgetPicture WidgetRenderer::render(NodePtr content, const Environment& environment) const {
    std::lock_guard lock(mutex_);
    WidgetPicture picture;
    picture.size = settings_.sizeOf(environment.widgetFamily);
    picture.content = content ? std::move(content) : View().node();
    const double margin = settings_.contentMargin;
    Size room{std::max(0.0, picture.size.width - 2 * margin),
              std::max(0.0, picture.size.height - 2 * margin)};
    picture.layout = layout(*picture.content, room, measurer_, environment.layoutDirection);
    Palette palette(environment.colorScheme, settings_.accentLight, settings_.accentDark);
    picture.displayList = paint(*picture.content, picture.layout, palette, picture.size, settings_,
                                environment.layoutDirection);
    picture.hitRegions = hitRegions(*picture.content, picture.layout, picture.size, margin);
    return picture;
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
    std::lock_guard lock(mutex_);
    return playRaster(picture.displayList, scale, measurer_);
}

} // namespace platform::ui
