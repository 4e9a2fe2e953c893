#include "providers/RemindersProvider.h"

namespace larkspin {

LarkspinEntry
RemindersProvider::placeholder(const platform::TimelineProviderContext& context) const {
    return shared_.placeholder(context);
}

LarkspinEntry RemindersProvider::snapshot(const RemindersWidgetIntent& configuration,
                                          const platform::TimelineProviderContext& context) const {
    return shared_.now(context.isPreview, configuration.configuredPlace());
}

platform::Timeline<LarkspinEntry>
RemindersProvider::timeline(const RemindersWidgetIntent& configuration,
                            const platform::TimelineProviderContext&) const {
    return shared_.timeline(configuration.configuredPlace());
}

static_assert(platform::AppIntentTimelineProvider<RemindersProvider>);

} // namespace larkspin
