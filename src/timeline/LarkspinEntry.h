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
    platform::Instant date;      // the moment the entry is shown from: every rule's "now"
    SnapshotRef snapshot;        // widgets.json as read; null when there was none to use
    DoneRef done;                // done.json: the reminders the host app has completed
    std::string key;             // key.txt: the host app's key, carried into the widgets' links
    TicksRef ticks;              // ticks.json: when each ticked reminder was ticked
    std::string place;           // the place shown: a list's id, or WidgetPlace::todayId
    platform::Locality locality; // the zone and locale the entry is told in

    // The snapshot's own text for `word` (the host app's translation, "today", "comingUp",
    // "tomorrow", ...), else `fallback`: the host app's words win over the extension's table.
    std::string say(std::string_view word, std::string_view fallback) const;
    // Whether the reminder was ticked recently enough to still show, struck through.
    bool lingering(std::string_view id) const;
    // The reminders of any list due before the end of today, in the order they show, less those
    // done or ticked too long ago to still show.
    std::vector<const WidgetReminder*> due() const;
    // The list `place` names; null for the Today list or a list the snapshot does not hold.
    const WidgetPlace* shownPlace() const;
    // The reminders the Today widget lists: those of shownPlace() still showing, or due() for the
    // Today list.
    std::vector<const WidgetReminder*> rows() const;
    // The number the widget's header shows: the rows, or the list's own count less those hidden.
    std::int64_t count() const;
    // What the widget says when it has no rows: to open the app when there is no snapshot, "No
    // Reminders" for an empty list, "Nothing due today" for the Today list.
    std::string nothing() const;
    // The meetings not yet over that start before the end of tomorrow.
    std::vector<const WidgetMeeting*> coming() const;
    // Whether the reminder is overdue at `date` (a timed one past its time, another past its day).
    bool late(const WidgetReminder& reminder) const;
    // The reminder's due text: its time when due today and timed, nothing when due today without
    // a time, else its day and month.
    std::string when(const WidgetReminder& reminder) const;
    // Whether the meeting is about to begin or under way: from WidgetMeeting::soonFrom() to its
    // end.
    bool soon(const WidgetMeeting& meeting) const;
    // The meeting's times, "10:00 – 11:00", with "Tomorrow, " before them when it is not today.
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
    // The reminders shownPlace() or the Today list may show, with their marks: rows() and count()
    // at any date, from one look-up of each in the shared files.
    EntryRows candidates() const;
    bool late(const WidgetReminder& reminder, const platform::DateInterval& today) const;
    std::string when(const WidgetReminder& reminder, const platform::DateInterval& today) const;
    std::string span(const WidgetMeeting& meeting, const platform::DateInterval& today) const;
};

} // namespace larkspin
