#pragma once
#include "platform/foundation/locale/Locality.h"
#include "platform/host/Timeline.h"
#include "platform/host/TimelineProvider.h"
#include "store/WidgetStore.h"
#include "timeline/LarkspinEntry.h"
#include "timeline/LarkspinTimeline.h"

#include <functional>

namespace larkspin {

// Serves the Coming Up and Quick Actions widgets: always the "today" place. Completions are
// called once, before the call returns. Holds nothing but what it reads from.
class LarkspinProvider {
public:
    using Entry = LarkspinEntry;

    LarkspinProvider(const WidgetStore& store, platform::Locality locality)
        : timelines_(store, std::move(locality)) {}

    LarkspinEntry placeholder(const platform::TimelineProviderContext& context) const;
    // The entry for now; the gallery's when the context is a preview.
    void getSnapshot(const platform::TimelineProviderContext& context,
                     const std::function<void(LarkspinEntry)>& completion) const;
    void
    getTimeline(const platform::TimelineProviderContext& context,
                const std::function<void(platform::Timeline<LarkspinEntry>)>& completion) const;

    // The timeline and the single entry for a place, as both providers answer with them.
    platform::Timeline<LarkspinEntry> timeline(std::string_view place) const;
    LarkspinEntry now(bool preview, std::string_view place) const;

private:
    LarkspinTimeline timelines_;
};

} // namespace larkspin
