#pragma once
#include "platform/intents/AppEntity.h"

#include <string>
#include <string_view>

namespace larkspin {

class ReminderPlaceQuery;

// One choice of the Today widget's list picker: a list of the snapshot, or "today" for the
// reminders due today.
struct ReminderPlaceEntity {
    static constexpr std::string_view typeDisplayRepresentation = "List";
    using DefaultQuery = ReminderPlaceQuery;

    std::string id;
    std::string name;

    platform::DisplayRepresentation displayRepresentation() const { return {name, std::nullopt}; }

    friend bool operator==(const ReminderPlaceEntity&, const ReminderPlaceEntity&) = default;
};

} // namespace larkspin
