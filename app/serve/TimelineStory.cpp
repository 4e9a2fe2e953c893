#include "serve/TimelineStory.h"

#include "timeline/EntryDates.h"

namespace serve {
namespace {

using larkspin::Cause;
using larkspin::EntryDate;
using larkspin::Reason;

std::string quoted(std::string_view text) {
    return "“" + std::string(text) + "”";
}

std::string reminderTitle(const larkspin::WidgetSnapshot* snapshot, std::string_view id) {
    if (snapshot) {
        for (const auto& reminder : snapshot->reminders)
            if (reminder.id == id) return quoted(reminder.title);
        if (snapshot->more)
            for (const auto& reminder : *snapshot->more)
                if (reminder.id == id) return quoted(reminder.title);
    }
    return "reminder " + quoted(id);
}

std::string meetingTitle(const larkspin::WidgetSnapshot* snapshot, std::string_view event) {
    if (snapshot && snapshot->meetings)
        for (const auto& meeting : *snapshot->meetings)
            if (meeting.event == event) return quoted(meeting.title);
    return "meeting " + quoted(event);
}

std::string describe(const Reason& reason, const larkspin::WidgetSnapshot* snapshot) {
    switch (reason.cause) {
    case Cause::Now:
        return "now: the moment of the request";
    case Cause::TickSettles:
        return "tick settling: " + reminderTitle(snapshot, reason.id) + " leaves the list";
    case Cause::Due:
        return "due: " + reminderTitle(snapshot, reason.id);
    case Cause::MeetingLead:
        return "meeting lead: " + meetingTitle(snapshot, reason.id) + " starts in 10 minutes";
    case Cause::MeetingStart:
        return "meeting start: " + meetingTitle(snapshot, reason.id);
    case Cause::MeetingEnd:
        return "meeting end: " + meetingTitle(snapshot, reason.id);
    case Cause::Midnight:
        return "midnight: a new day";
    }
    return std::string(larkspin::name(reason.cause));
}

std::string when(platform::Instant at, const platform::Region& region) {
    return region.formats->dayAndMonth(at) + " " + region.formats->shortTime(at);
}

// "3 dates: due “Pay rent” (Dec 14 9:00 AM), midnight (Dec 15 12:00 AM)", the first few named.
std::string listed(const std::vector<EntryDate>& dates, const larkspin::WidgetSnapshot* snapshot,
                   const platform::Region& region) {
    constexpr std::size_t named = 4;
    std::string text = std::to_string(dates.size()) + (dates.size() == 1 ? " date" : " dates");
    for (std::size_t i = 0; i < dates.size() && i < named; ++i) {
        text += i == 0 ? ": " : "; ";
        text +=
            describe(dates[i].reasons.front(), snapshot) + " (" + when(dates[i].date, region) + ")";
    }
    if (dates.size() > named) text += "; …";
    return text;
}

} // namespace

TimelineStory tellTimeline(const std::vector<const larkspin::LarkspinEntry*>& entries,
                           const platform::Region& region) {
    TimelineStory story;
    story.causes.resize(entries.size());
    if (entries.empty() || !entries.front()) return story;
    const larkspin::LarkspinEntry& first = *entries.front();
    const larkspin::WidgetSnapshot* snapshot = first.snapshot.get();
    static const larkspin::TickTable noTicks;
    larkspin::EntryDatePlan plan =
        larkspin::planEntryDates(first.date, snapshot, first.ticks ? *first.ticks : noTicks,
                                 *region.calendar, larkspin::PlanDetail::LeftOut);
    for (std::size_t i = 0; i < entries.size() && i < plan.dates.size(); ++i) {
        if (!entries[i] || entries[i]->date != plan.dates[i].date) break;
        for (const Reason& reason : plan.dates[i].reasons)
            story.causes[i].push_back(describe(reason, snapshot));
    }
    if (!plan.beyondHorizon.empty())
        story.leftOut.push_back("The 36-hour horizon left out " +
                                listed(plan.beyondHorizon, snapshot, region) + ".");
    if (!plan.overCap.empty())
        story.leftOut.push_back("The cap of 48 entries left out " +
                                listed(plan.overCap, snapshot, region) + ".");
    if (story.leftOut.empty())
        story.leftOut.push_back("Neither the 36-hour horizon nor the cap of 48 entries left "
                                "anything out.");
    if (!snapshot) story.leftOut.push_back("No snapshot was read: only now, ticks and midnights.");
    return story;
}

} // namespace serve
