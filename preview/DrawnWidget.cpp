#include "preview/DrawnWidget.h"

#include "preview/RecentPictures.h"
#include "preview/ThreadRenderer.h"

namespace serve {
namespace {

std::string& rendererLocale() {
    static std::string locale;
    return locale;
}

// The calling thread's renderer: each thread that lays out or draws holds its own fonts.
const platform::ui::WidgetRenderer& renderer() {
    return threadRenderer(rendererLocale());
}

} // namespace

void drawForLocale(std::string locale) {
    rendererLocale() = std::move(locale);
}

std::size_t DrawnWidget::bytes() const {
    std::size_t total = sizeof(DrawnWidget) + png.capacity();
    for (const platform::ui::HitRegion& region : regions)
        total += sizeof region + region.url.capacity() + region.intent.type.capacity();
    for (const WidgetText& text : texts)
        total += sizeof text + text.text.capacity();
    return total;
}

platform::TapTarget targetAt(const std::vector<platform::ui::HitRegion>& regions,
                             platform::ui::Point point) {
    std::optional<platform::ui::HitRegion> hit = platform::ui::hitTest(regions, point);
    if (!hit) return {};
    if (hit->kind == platform::ui::HitRegion::Kind::button)
        return platform::TapTarget::button(hit->intent);
    return platform::TapTarget::link(hit->url);
}

platform::ui::Size familySize(platform::WidgetFamily family) {
    return renderer().settings().sizeOf(family);
}

std::vector<platform::ui::HitRegion> widgetRegions(const platform::ui::NodePtr& content,
                                                   const platform::EnvironmentValues& environment) {
    return renderer().regions(content, environment);
}

std::shared_ptr<const DrawnWidget> drawWidget(const platform::ui::NodePtr& content,
                                              const platform::EnvironmentValues& environment) {
    static RecentPictures recent(32);
    std::string key = RecentPictures::keyOf(*content, environment);
    if (std::shared_ptr<const DrawnWidget> same = recent.find(key)) return same;
    const platform::ui::WidgetRenderer& drawer = renderer();
    platform::ui::WidgetPicture picture = drawer.render(content, environment);
    auto drawn = std::make_shared<DrawnWidget>();
    drawn->size = picture.size;
    drawn->png = drawer.png(picture, drawn->scale);
    drawn->regions = std::move(picture.hitRegions);
    drawn->texts = widgetTexts(*content);
    recent.keep(std::move(key), drawn);
    return drawn;
}

std::shared_ptr<const DrawnWidget> describeWidget(const platform::ui::NodePtr& content,
                                                  const platform::EnvironmentValues& environment) {
    auto described = std::make_shared<DrawnWidget>();
    described->size = familySize(environment.widgetFamily);
    described->regions = widgetRegions(content, environment);
    described->texts = widgetTexts(*content);
    return described;
}

} // namespace serve
