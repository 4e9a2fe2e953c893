#pragma once
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/Instant.h"
#include "platform/foundation/Region.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin {

// One timeline entry: the moment it is shown from and the shared files as read for the request.
// The snapshot, done set and tick table are shared, never copied, by all entries of a timeline.
// The derived members read nothing but the entry and its region (calendar, formats, strings);
// every "now" in them is `date`, never the clock. Pointers they return point into `snapshot`.
struct LarkspinEntry {
    platform::Instant date;
    SnapshotRef snapshot;
    DoneRef done;
    std::string key;
    TicksRef ticks;
    std::string place;
    platform::Region region;

    std::string say(std::string_view word, std::string_view fallback) const;
    bool lingering(std::string_view id) const;
    std::vector<const WidgetReminder*> due() const;
    const WidgetPlace* shownPlace() const;
    std::vector<const WidgetReminder*> rows() const;
    std::int64_t count() const;
    std::string nothing() const;
    std::vector<const WidgetMeeting*> coming() const;
    bool late(const WidgetReminder& reminder) const;
    std::string when(const WidgetReminder& reminder) const;
    bool soon(const WidgetMeeting& meeting) const;
    std::string span(const WidgetMeeting& meeting) const;
};

} // namespace larkspin
