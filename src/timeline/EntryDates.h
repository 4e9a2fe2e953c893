#pragma once
#include "model/SharedFiles.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Instant.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspin {

// What makes a widget's content change at a moment, and so gives a timeline an entry there.
enum class Cause {
    Now,          // the request itself: always the first entry
    TickSettles,  // 3.05 s after a tick: the ticked reminder leaves the rows
    Due,          // a timed reminder's due time
    MeetingLead,  // 10 min before a meeting's start, + 1 s: the meeting becomes `soon`
    MeetingStart, // a meeting's start, + 1 s
    MeetingEnd,   // a meeting's end, + 1 s: it leaves `coming`
    Midnight,     // the start of the next or the day after: the day-based rules move on
};

// "now", "tick", "due", "lead", "start", "end", "midnight".
std::string_view name(Cause cause);

// One reason for a date: its cause and the reminder id (ticks, due times) or the meeting's event
// (lead, start, end) it comes from; empty for now and midnights. The id points into the snapshot
// or the tick table the dates were planned from, which must outlive it (the entries hold both).
struct Reason {
    Cause cause;
    std::string_view id;
};

// A date and every reason that asked for it, the first one first (a date is kept once however
// many ask for it: a reminder listed in `reminders` and `more`, two meetings back to back).
struct EntryDate {
    platform::Instant date;
    std::vector<Reason> reasons;
};

// The entry dates of one timeline request, and the candidates that did not make it.
struct EntryDatePlan {
    static constexpr double horizonSeconds = 129600; // 36 hours
    static constexpr std::size_t entryCap = 48;
    static constexpr double meetingOffsetSeconds = 1;

    platform::Instant now;
    platform::Instant horizon;            // now + 36 h
    std::vector<EntryDate> dates;         // ascending, at most 48, the first is `now`
    std::vector<EntryDate> overCap;       // ascending: later than the 48th kept date
    std::vector<EntryDate> beyondHorizon; // due times, meeting moments, midnights at or past it
    std::vector<EntryDate> passed;        // due times and meeting moments not later than `now`
};

// How much of the plan to keep: the dates alone (a timeline request), or also what was left out.
enum class PlanDetail { Dates, LeftOut };

// Collects the entry dates of a request made at `now`: now, each recent tick settling, each
// timed due time (of `reminders` then `more`), each meeting's lead, start and end, and the next
// two midnights, within the horizon; sorted, the first 48 kept. With PlanDetail::LeftOut it also
// fills `overCap`, `beyondHorizon` and `passed`.
EntryDatePlan planEntryDates(platform::Instant now, const WidgetSnapshot* snapshot,
                             const TickTable& ticks, const platform::Calendar& calendar,
                             PlanDetail detail = PlanDetail::Dates);

} // namespace larkspin
