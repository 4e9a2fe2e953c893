#pragma once
#include "platform/host/WidgetLayouter.h"
#include "platform/ui/render/WidgetRenderer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform::ui {

// A renderer for each thread that lays out or draws, all shaping texts for one locale. Pango's
// font maps and contexts (and the fontconfig and glib state under them) are not to be shared
// between threads, so each thread gets its own renderer on its first use and keeps it while this
// object lives. Pictures and layouts made by one serve any other. As the host's layouter it
// answers with the calling thread's renderer.
class ThreadRenderers final : public WidgetLayouter {
public:
    explicit ThreadRenderers(std::string_view locale = {}) : locale_(locale) {}
    ThreadRenderers(const ThreadRenderers&) = delete;
    ThreadRenderers& operator=(const ThreadRenderers&) = delete;

    // The calling thread's renderer.
    const WidgetRenderer& forThisThread() const;

    Size sizeOf(WidgetFamily family) const override { return settings_.sizeOf(family); }
    TapTarget targetAt(const NodePtr& content, const Environment& environment,
                       Point point) const override {
        return forThisThread().targetAt(content, environment, point);
    }

private:
    const WidgetSettings settings_;
    const std::string locale_;
    mutable std::mutex mutex_; // guards the map, not the renderers: each is its thread's alone
    mutable std::map<std::thread::id, std::unique_ptr<WidgetRenderer>> renderers_;
};

} // namespace platform::ui
