#include "intents/RemindersWidgetIntent.h"

namespace larkspin {

platform::StoredParameters RemindersWidgetIntent::parameterValues() const {
    if (!place) return {};
    return {{"place", place->id}};
}

RemindersWidgetIntent
RemindersWidgetIntent::fromParameters(const platform::StoredParameters& values,
                                      const ReminderPlaceQuery& query) {
    RemindersWidgetIntent intent;
    auto stored = values.find("place");
    if (stored == values.end()) return intent;
    std::vector<ReminderPlaceEntity> found = query.entities({stored->second});
    intent.place = found.empty() ? ReminderPlaceEntity{stored->second, ""} : found.front();
    return intent;
}

} // namespace larkspin
