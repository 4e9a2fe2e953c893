#include "intents/ReminderPlaceQuery.h"

namespace larkspin {

std::vector<ReminderPlaceEntity> ReminderPlaceQuery::all() const {
    const SnapshotRef snapshot = store_.snapshot();
    std::optional<Text> translated = snapshot ? snapshot->word("today") : std::nullopt;
    std::vector<ReminderPlaceEntity> choices{
        {std::string(WidgetPlace::todayId),
         translated ? std::string(*translated) : locality_.L("Today")}};
    if (snapshot && snapshot->places)
        for (const WidgetPlace& place : *snapshot->places)
            choices.push_back({std::string(place.id), std::string(place.name)});
    return choices;
}

std::vector<ReminderPlaceEntity>
ReminderPlaceQuery::entities(const std::vector<std::string>& ids) const {
    const std::vector<ReminderPlaceEntity> choices = all();
    std::vector<ReminderPlaceEntity> found;
    for (const std::string& id : ids)
        for (const ReminderPlaceEntity& choice : choices)
            if (choice.id == id) {
                found.push_back(choice);
                break;
            }
    return found;
}

std::optional<ReminderPlaceEntity> ReminderPlaceQuery::defaultResult() const {
    return all().front();
}

} // namespace larkspin
