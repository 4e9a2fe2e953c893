#include "platform/ui/render/ThreadRenderers.h"

namespace platform::ui {

const WidgetRenderer& ThreadRenderers::forThisThread() const {
    std::lock_guard lock(mutex_);
    std::unique_ptr<WidgetRenderer>& mine = renderers_[std::this_thread::get_id()];
    if (!mine) mine = std::make_unique<WidgetRenderer>(settings_, locale_);
    return *mine;
}

} // namespace platform::ui
