/*
 * Explains a timeline in words by planning its dates again from the first entry and matching the
 * plan against the entries. The leading entries that match get their causes listed, and up to four
 * dates from each left-out list are named. Titles gathers every title those reasons need in one
 * pass over the snapshot. describe and listed then turn reasons into text from those titles.
 */
#include "preview/TimelineStory.h"

#include "timeline/EntryDates.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace preview {
namespace {

using larkspin::Cause;
using larkspin::EntryDate;
using larkspin::Reason;

// How many of the dates left out the story names.
constexpr std::size_t namedLeftOut = 4;

std::string quoted(std::string_view text) {
    return "“" + std::string(text) + "”";
}

// Only these two causes carry a reminder id. Every other cause's id is looked up among the
// meetings.
bool namesReminder(Cause cause) {
    return cause == Cause::Due || cause == Cause::TickSettles;
}

// The titles of the reminders and meetings some reasons name, found in one pass over the
// snapshot: a pass per reason took minutes for a snapshot of half a million reminders. The
// first of a repeated id is its title, as the widgets show it.
class Titles {
public:
    // The map keys are views of the reason ids, so a Titles must not outlive the plan those
    // reasons belong to.
    Titles(const larkspin::WidgetSnapshot* snapshot, const std::vector<const Reason*>& reasons) {
        for (const Reason* reason : reasons)
            (namesReminder(reason->cause) ? reminders_ : meetings_)
                .emplace(reason->id, std::nullopt);
        if (!snapshot) return;
        auto find = [](Found& titles, std::string_view id, std::string_view title) {
            auto found = titles.find(id);
            // A title is set only while the slot is still empty, so a later record with a repeated
            // id never replaces the first one found.
            if (found != titles.end() && !found->second) found->second = title;
        };
        // A list is walked only when some reason asked for a title from it.
        if (!reminders_.empty()) {
            for (const auto& reminder : snapshot->reminders)
                find(reminders_, reminder.id, reminder.title);
            if (snapshot->more)
                for (const auto& reminder : *snapshot->more)
                    find(reminders_, reminder.id, reminder.title);
        }
        if (!meetings_.empty() && snapshot->meetings)
            for (const auto& meeting : *snapshot->meetings)
                find(meetings_, meeting.event, meeting.title);
    }

    std::string reminder(std::string_view id) const { return titleOf(reminders_, id, "reminder "); }
    std::string meeting(std::string_view event) const {
        return titleOf(meetings_, event, "meeting ");
    }

private:
    using Found = std::unordered_map<std::string_view, std::optional<std::string_view>>;
    // An id found in no record falls back to its kind and the quoted id, as in reminder “r7”.
    static std::string titleOf(const Found& titles, std::string_view id, const char* otherwise) {
        auto found = titles.find(id);
        if (found != titles.end() && found->second) return quoted(*found->second);
        return otherwise + quoted(id);
    }

    Found reminders_, meetings_;
};

std::string describe(const Reason& reason, const Titles& titles) {
    switch (reason.cause) {
    case Cause::Now:
        return "now: the moment of the request";
    case Cause::TickSettles:
        return "tick settling: " + titles.reminder(reason.id) + " leaves the list";
    case Cause::Due:
        return "due: " + titles.reminder(reason.id);
    case Cause::MeetingLead:
        return "meeting lead: " + titles.meeting(reason.id) + " starts in 10 minutes";
    case Cause::MeetingStart:
        return "meeting start: " + titles.meeting(reason.id);
    case Cause::MeetingEnd:
        return "meeting end: " + titles.meeting(reason.id);
    case Cause::Midnight:
        return "midnight: a new day";
    }
    // This is reached only by a cause value the switch does not list, which then gets its bare
    // name.
    return std::string(larkspin::name(reason.cause));
}

std::string when(platform::Instant at, const platform::Locality& locality) {
    return locality.formats->dayAndMonth(at) + " " + locality.formats->shortTime(at);
}

// "3 dates: due “Pay rent” (Dec 14 9:00 AM), midnight (Dec 15 12:00 AM)", the first few named.
std::string listed(const std::vector<EntryDate>& dates, const Titles& titles,
                   const platform::Locality& locality) {
    constexpr std::size_t named = namedLeftOut;
    // For example, 6 dates give "6 dates: " followed by four described dates joined by "; " and
    // then "; …". A single date gives "1 date: ".
    std::string text = std::to_string(dates.size()) + (dates.size() == 1 ? " date" : " dates");
    for (std::size_t i = 0; i < dates.size() && i < named; ++i) {
        text += i == 0 ? ": " : "; ";
        text +=
            describe(dates[i].reasons.front(), titles) + " (" + when(dates[i].date, locality) + ")";
    }
    if (dates.size() > named) text += "; …";
    return text;
}

} // namespace

TimelineStory tellTimeline(const std::vector<const larkspin::LarkspinEntry*>& entries,
                           const platform::Locality& locality) {
    TimelineStory story;
    // Every entry gets a list, left empty when it does not match the plan, so `causes` always
    // lines up with `entries`.
    story.causes.resize(entries.size());
    // With no first entry there is nothing to plan from, and even the leftOut lines are not
    // written.
    if (entries.empty() || !entries.front()) return story;
    const larkspin::LarkspinEntry& first = *entries.front();
    const larkspin::WidgetSnapshot* snapshot = first.snapshot.get();
    // An empty table stands in for absent ticks, so the planner always receives a table.
    static const larkspin::TickTable noTicks;
    larkspin::EntryDatePlan plan =
        larkspin::planEntryDates(first.date, snapshot, first.ticks ? *first.ticks : noTicks,
                                 *locality.calendar, larkspin::PlanDetail::LeftOut);
    // The entries the timeline kept, and the first few left out that the story names.
    std::size_t kept = 0;
    // Matching stops at the first null entry or differing date. Later entries then get no causes,
    // even if their dates appear further on in the plan.
    while (kept < entries.size() && kept < plan.dates.size() && entries[kept] &&
           entries[kept]->date == plan.dates[kept].date)
        ++kept;
    std::vector<const Reason*> told;
    for (std::size_t i = 0; i < kept; ++i)
        for (const Reason& reason : plan.dates[i].reasons)
            told.push_back(&reason);
    // Only the first reason of each named left-out date is gathered, since listed describes
    // nothing more than that.
    for (const auto* left : {&plan.beyondHorizon, &plan.overCap})
        for (std::size_t i = 0; i < left->size() && i < namedLeftOut; ++i)
            told.push_back(&(*left)[i].reasons.front());
    const Titles titles(snapshot, told);
    for (std::size_t i = 0; i < kept; ++i) {
        // Two reasons may be told alike (two reminders of one name due at one time): each
        // cause is listed once.
        for (const Reason& reason : plan.dates[i].reasons) {
            std::string cause = describe(reason, titles);
            std::vector<std::string>& causes = story.causes[i];
            // The search is linear, but one date holds few causes.
            if (std::find(causes.begin(), causes.end(), cause) == causes.end())
                causes.push_back(std::move(cause));
        }
    }
    if (!plan.beyondHorizon.empty())
        story.leftOut.push_back("The 36-hour horizon left out " +
                                listed(plan.beyondHorizon, titles, locality) + ".");
    if (!plan.overCap.empty())
        story.leftOut.push_back("The cap of 48 entries left out " +
                                listed(plan.overCap, titles, locality) + ".");
    if (story.leftOut.empty())
        story.leftOut.push_back("Neither the 36-hour horizon nor the cap of 48 entries left "
                                "anything out.");
    // This line is added even when the line above it was, so a missing snapshot is always
    // mentioned.
    if (!snapshot) story.leftOut.push_back("No snapshot was read: only now, ticks and midnights.");
    return story;
}

} // namespace preview
