#pragma once
#include "platform/host/WidgetCenter.h"
#include "platform/intents/AppIntent.h"
#include "platform/intents/StoredIntent.h"
#include "store/WidgetStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspin {

// The tick button's action: records (or undoes) a tick of one reminder in the shared folder and
// has the Today widgets reload, without opening the app.
struct TickReminderIntent {
    static constexpr std::string_view typeName = "TickReminderIntent";
    static constexpr std::string_view title = "Mark as Completed";
    static constexpr bool isDiscoverable = false;
    static std::vector<platform::ParameterDeclaration> parameters() { return {{"id", "Reminder"}}; }

    std::string id; // the reminder to tick

    TickReminderIntent() = default;
    explicit TickReminderIntent(std::string reminder) : id(std::move(reminder)) {}

    platform::StoredParameters parameterValues() const { return {{"id", id}}; }
    static TickReminderIntent fromParameters(const platform::StoredParameters& values);

    // Toggles the tick, then reloads the Today kind (and no other). Never fails.
    platform::IntentResult perform(WidgetStore& store, platform::WidgetCenter& center) const;
};

} // namespace larkspin
