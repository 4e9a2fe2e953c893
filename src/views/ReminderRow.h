#pragma once
#include "model/WidgetSnapshot.h"
#include "platform/ui/tree/Color.h"
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/View.h"
#include "timeline/LarkspinEntry.h"

namespace larkspin {

// One reminder of the Today widget: its tick button, a title line and a detail line, on a row
// of fixed height.
struct ReminderRow {
    const WidgetReminder& reminder;
    const LarkspinEntry& entry;
    platform::ui::ColorScheme scheme = platform::ui::ColorScheme::light; // from the environment

    // Every row is this tall, whatever its lines hold, so that the rows of a widget line up.
    static constexpr double height = 33;

    platform::ui::View body() const;

    // The colour of the reminder's list in the scheme: the dark text in the dark scheme when
    // there is one, else the light one, else the accent colour.
    platform::ui::Color listColour() const;
    // Whether the detail line names the list: not when the widget shows one "list:" list, whose
    // rows all belong to it.
    bool showsListName() const;
};

} // namespace larkspin
