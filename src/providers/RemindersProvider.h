#pragma once
#include "intents/RemindersWidgetIntent.h"
#include "platform/foundation/locale/Locality.h"
#include "platform/host/Timeline.h"
#include "platform/host/TimelineProvider.h"
#include "providers/LarkspinProvider.h"
#include "store/WidgetStore.h"
#include "timeline/LarkspinEntry.h"

namespace larkspin {

// Serves the Today widget: the place is the configured list's id, or "today" without one.
class RemindersProvider {
public:
    using Entry = LarkspinEntry;
    using Intent = RemindersWidgetIntent;

    RemindersProvider(const WidgetStore& store, platform::Locality locality)
        : shared_(store, std::move(locality)) {}

    LarkspinEntry placeholder(const platform::TimelineProviderContext& context) const;
    LarkspinEntry snapshot(const RemindersWidgetIntent& configuration,
                           const platform::TimelineProviderContext& context) const;
    platform::Timeline<LarkspinEntry>
    timeline(const RemindersWidgetIntent& configuration,
             const platform::TimelineProviderContext& context) const;

private:
    LarkspinProvider shared_;
};

} // namespace larkspin
