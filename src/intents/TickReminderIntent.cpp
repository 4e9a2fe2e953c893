#include "intents/TickReminderIntent.h"

#include "model/Configuration.h"

namespace larkspin {

TickReminderIntent TickReminderIntent::fromParameters(const platform::StoredParameters& values) {
    auto found = values.find("id");
    return found == values.end() ? TickReminderIntent() : TickReminderIntent(found->second);
}

platform::IntentResult TickReminderIntent::perform(WidgetStore& store,
                                                   platform::WidgetCenter& center) const {
    // In this order, so that the reloaded timelines read the tick just written.
    store.toggle(id);
    center.reloadTimelines(config::todayKind());
    return platform::IntentResult::result();
}

} // namespace larkspin
