#pragma once
#include "intents/ReminderPlaceEntity.h"
#include "intents/ReminderPlaceQuery.h"
#include "platform/intents/AppIntent.h"
#include "platform/intents/StoredIntent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin {

// The Today widget's configuration: the list it shows, or none for today's reminders.
struct RemindersWidgetIntent {
    static constexpr std::string_view typeName = "RemindersWidgetIntent";
    static constexpr std::string_view title = "Reminders";
    static constexpr bool isDiscoverable = true; // the platform's default
    static std::vector<platform::ParameterDeclaration> parameters() { return {{"place", "List"}}; }

    std::optional<ReminderPlaceEntity> place;

    // Stored by the entity's id alone.
    platform::StoredParameters parameterValues() const;
    // Turns the stored id back into an entity through the query. A list that has since left the
    // snapshot stays configured by its id (its name unknown), so the widget keeps asking for it
    // and shows today's reminders because no list of that id is found.
    static RemindersWidgetIntent fromParameters(const platform::StoredParameters& values,
                                                const ReminderPlaceQuery& query);

    // What the provider shows: the chosen entity's id, or "today".
    std::string configuredPlace() const {
        return place ? place->id : std::string(WidgetPlace::todayId);
    }

    platform::IntentResult perform() const { return platform::IntentResult::result(); }
};

} // namespace larkspin
