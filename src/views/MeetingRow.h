#pragma once
#include "model/WidgetSnapshot.h"
#include "platform/ui/tree/View.h"
#include "timeline/LarkspinEntry.h"

namespace larkspin {

// One meeting in the Coming Up widget's list layout: a bar, the title over the time span, and
// the Take Notes pill while the meeting is about to start or under way.
struct MeetingRow {
    const WidgetMeeting& meeting;
    const LarkspinEntry& entry;

    // Every row is this tall, with or without its pill.
    static constexpr double height = 38;

    platform::ui::View body() const;
};

} // namespace larkspin
