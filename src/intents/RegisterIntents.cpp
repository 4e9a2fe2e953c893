#include "intents/RegisterIntents.h"

#include "intents/ReminderPlaceQuery.h"
#include "intents/RemindersWidgetIntent.h"
#include "intents/TickReminderIntent.h"

namespace larkspin {

void registerIntents(platform::IntentRunner& runner, WidgetStore& store,
                     platform::WidgetCenter& center, platform::Locality locality) {
    runner.add(platform::intentType<TickReminderIntent>(
        [&store, &center](const TickReminderIntent& intent) {
            return intent.perform(store, center);
        }));
    const ReminderPlaceQuery query(store, std::move(locality));
    runner.add(platform::intentType<RemindersWidgetIntent>(
        [query](const platform::StoredParameters& values) {
            return RemindersWidgetIntent::fromParameters(values, query);
        },
        [](const RemindersWidgetIntent& intent) { return intent.perform(); }));
}

} // namespace larkspin

static_assert(platform::SelfContainedIntent<larkspin::TickReminderIntent>);
static_assert(platform::AppIntent<larkspin::RemindersWidgetIntent>);
static_assert(platform::AppEntity<larkspin::ReminderPlaceEntity>);
static_assert(platform::EntityQuery<larkspin::ReminderPlaceQuery, larkspin::ReminderPlaceEntity>);
