#pragma once
#include "platform/foundation/locale/Locality.h"
#include "platform/host/WidgetCenter.h"
#include "platform/intents/IntentRunner.h"
#include "store/WidgetStore.h"

namespace larkspin {

// Makes the extension's intents runnable by the host: TickReminderIntent (toggling through the
// store, reloading through the center) and RemindersWidgetIntent. Store and center must outlive
// the runner's use of them.
void registerIntents(platform::IntentRunner& runner, WidgetStore& store,
                     platform::WidgetCenter& center, platform::Locality locality);

} // namespace larkspin
