#include "serve/WidgetPicture.h"

namespace serve {

platform::TapTarget WidgetPicture::targetAt(platform::ui::Point point) const {
    for (auto region = regions.rbegin(); region != regions.rend(); ++region)
        if (region->frame.contains(point)) return region->target;
    return {};
}

platform::ui::Size familySize(platform::WidgetFamily family) {
    switch (family) {
    case platform::WidgetFamily::systemSmall:
        return {164, 164};
    case platform::WidgetFamily::systemMedium:
        return {344, 164};
    case platform::WidgetFamily::systemLarge:
        return {344, 344};
    }
    return {164, 164};
}

std::shared_ptr<const WidgetPicture> drawWidget(const platform::ui::Node& content,
                                                platform::WidgetFamily family,
                                                platform::ColorScheme) {
    auto picture = std::make_shared<WidgetPicture>();
    picture->size = familySize(family);
    picture->texts = widgetTexts(content);
    return picture;
}

} // namespace serve
