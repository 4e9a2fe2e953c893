#pragma once
#include "model/WidgetSnapshot.h"
#include "platform/ui/tree/Color.h"
#include "platform/ui/tree/View.h"

namespace larkspin {

// The tick button of a reminder row: a tap runs TickReminderIntent for the reminder inside the
// extension. It keeps no state: the next entry decides whether it shows as ticked.
struct Tick {
    const WidgetReminder& reminder; // only its id is read
    bool on = false;                // draws the box ticked
    platform::ui::Color tint;       // fills the ticked box

    // The box's corner radius, outlined and filled alike.
    static constexpr double cornerRadius = 4;

    platform::ui::View body() const;
};

} // namespace larkspin
