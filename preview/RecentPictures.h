#pragma once
#include "platform/foundation/cache/BoundedCache.h"
#include "platform/host/WidgetFamily.h"
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/Node.h"
#include "preview/DrawnWidget.h"

#include <cstddef>
#include <memory>
#include <string>

namespace preview {

// The pictures drawn lately, by what they show. Every widget's timeline reloads when the host app
// rewrites any shared file, but most widgets show the same as before: their content, family and
// environment find the picture already drawn, and only the widgets that changed are drawn again.
// Safe to call from several threads.
class RecentPictures {
public:
    explicit RecentPictures(std::size_t kept)
        : pictures_({.count = kept}, platform::Eviction::firstKept) {}

    // What a picture is known by: the content's whole tree and everything of the environment
    // that the drawing reads (family, scheme, mode, container background, direction).
    static std::string keyOf(const platform::ui::Node& content,
                             const platform::ui::Environment& environment);

    std::shared_ptr<const DrawnWidget> find(const std::string& key) const;
    // Keeps the picture, dropping the one least lately kept beyond the bound.
    void keep(std::string key, std::shared_ptr<const DrawnWidget> picture);

private:
    platform::BoundedCache<std::string, std::shared_ptr<const DrawnWidget>> pictures_;
};

} // namespace preview
