/*
 * draw looks up recent pictures by a key made from the content and its environment. On a miss it
 * renders with this thread's renderer, then keeps the result. describe lays out without drawing,
 * and it neither reads nor fills that cache.
 */
#include "preview/WidgetDrawer.h"

namespace preview {

std::shared_ptr<const DrawnWidget>
WidgetDrawer::draw(const platform::ui::NodePtr& content,
                   const platform::EnvironmentValues& environment) {
    std::string key = RecentPictures::keyOf(*content, environment);
    // A hit returns the very object kept earlier, shared with every caller that asked for the same
    // key.
    if (std::shared_ptr<const DrawnWidget> same = recent_.find(key)) return same;
    const platform::ui::WidgetRenderer& renderer = renderers_.forThisThread();
    platform::ui::WidgetPicture picture = renderer.render(content, environment);
    auto drawn = std::make_shared<DrawnWidget>();
    drawn->size = picture.size;
    drawn->png = renderer.png(picture, drawn->scale);
    drawn->regions = std::move(picture.hitRegions);
    drawn->texts = widgetTexts(*content);
    // The key was built before the lookup and is moved in only here, after its last other use.
    recent_.keep(std::move(key), drawn);
    return drawn;
}

std::shared_ptr<const DrawnWidget>
WidgetDrawer::describe(const platform::ui::NodePtr& content,
                       const platform::EnvironmentValues& environment) const {
    const platform::ui::WidgetRenderer& renderer = renderers_.forThisThread();
    auto described = std::make_shared<DrawnWidget>();
    described->size = renderer.sizeOf(environment.widgetFamily);
    described->regions = renderer.regions(content, environment);
    described->texts = widgetTexts(*content);
    return described;
}

} // namespace preview
