#include "providers/LarkspinProvider.h"

#include "model/WidgetSnapshot.h"

namespace larkspin {

LarkspinEntry LarkspinProvider::placeholder(const platform::TimelineProviderContext&) const {
    return timelines_.placeholder();
}

void LarkspinProvider::getSnapshot(const platform::TimelineProviderContext& context,
                                   const std::function<void(LarkspinEntry)>& completion) const {
    completion(now(context.isPreview, WidgetPlace::todayId));
}

void LarkspinProvider::getTimeline(
    const platform::TimelineProviderContext&,
    const std::function<void(platform::Timeline<LarkspinEntry>)>& completion) const {
    completion(timeline(WidgetPlace::todayId));
}

platform::Timeline<LarkspinEntry> LarkspinProvider::timeline(std::string_view place) const {
    return {timelines_.timeline(place), platform::TimelineReloadPolicy::atEnd};
}

LarkspinEntry LarkspinProvider::now(bool preview, std::string_view place) const {
    return timelines_.now(preview, place);
}

static_assert(platform::TimelineProvider<LarkspinProvider>);

} // namespace larkspin
