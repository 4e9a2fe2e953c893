#pragma once
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Instant.h"
#include "timeline/EntryRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin {

// One timeline entry: the moment it is shown from and the shared files as read for the request.
// The snapshot, done set and tick table are shared, never copied, by all entries of a timeline.
// The derived members read nothing but the entry and its locality (calendar, formats, strings);
// every "now" in them is `date`, never the clock. Pointers they return point into `snapshot`.
struct LarkspinEntry {
    platform::Instant date;
    SnapshotRef snapshot;
    DoneRef done;
    std::string key;
    TicksRef ticks;
    std::string place;
    platform::Locality locality;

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

    // The same answers for callers that ask of many rows: the calendar's part worked out once.
    // The calendar day of `date` (empty when the calendar cannot place it).
    platform::DateInterval today() const;
    // Reminders due before this are due today: one calendar day after the day's start.
    platform::Instant endOfToday() const;
    // Meetings starting before this are coming: two calendar days after the day's start.
    platform::Instant endOfTomorrow() const;
    std::vector<const WidgetMeeting*> coming(platform::Instant endOfTomorrow) const;
    // Whether coming() holds the meeting: not over, and starting before the end of tomorrow.
    bool isComing(const WidgetMeeting& meeting, platform::Instant endOfTomorrow) const;
    // The reminders shownPlace() or "today" may show, with their marks: rows() and count() at
    // any date, from one look-up of each in the shared files.
    EntryRows candidates() const;
    bool late(const WidgetReminder& reminder, const platform::DateInterval& today) const;
    std::string when(const WidgetReminder& reminder, const platform::DateInterval& today) const;
    std::string span(const WidgetMeeting& meeting, const platform::DateInterval& today) const;
};

} // namespace larkspin
