/*
 * Builds the text key a drawn picture is kept under, and hands finds and keeps to a bounded cache.
 */
#include "preview/RecentPictures.h"

#include "platform/ui/tree/TreeJson.h"

namespace preview {

std::string RecentPictures::keyOf(const platform::ui::Node& content,
                                  const platform::ui::Environment& environment) {
    using namespace platform::ui;
    // The five environment parts come first, then the tree's JSON, all joined by slashes; the
    // background flag is written as the word background or backdrop.
    return std::string(name(environment.widgetFamily)) + "/" + name(environment.colorScheme) + "/" +
           name(environment.widgetRenderingMode) + "/" +
           (environment.showsWidgetContainerBackground ? "background/" : "backdrop/") +
           name(environment.layoutDirection) + "/" + treeJson(content);
}

std::shared_ptr<const DrawnWidget> RecentPictures::find(const std::string& key) const {
    return pictures_.find(key).value_or(nullptr);
}

void RecentPictures::keep(std::string key, std::shared_ptr<const DrawnWidget> picture) {
    pictures_.keep(std::move(key), std::move(picture));
}

} // namespace preview
