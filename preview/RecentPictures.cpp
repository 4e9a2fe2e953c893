#include "preview/RecentPictures.h"

#include "platform/ui/tree/TreeJson.h"

namespace serve {

std::string RecentPictures::keyOf(const platform::ui::Node& content,
                                  const platform::ui::Environment& environment) {
    using namespace platform::ui;
    return std::string(name(environment.widgetFamily)) + "/" + name(environment.colorScheme) + "/" +
           name(environment.widgetRenderingMode) + "/" +
           (environment.showsWidgetContainerBackground ? "background/" : "backdrop/") +
           name(environment.layoutDirection) + "/" + treeJson(content);
}

std::shared_ptr<const DrawnWidget> RecentPictures::find(const std::string& key) const {
    std::lock_guard lock(mutex_);
    for (const auto& [known, picture] : pictures_)
        if (known == key) return picture;
    return nullptr;
}

void RecentPictures::keep(std::string key, std::shared_ptr<const DrawnWidget> picture) {
    std::lock_guard lock(mutex_);
    pictures_.emplace_back(std::move(key), std::move(picture));
    while (pictures_.size() > kept_)
        pictures_.pop_front();
}

} // namespace serve
