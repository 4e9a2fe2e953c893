#include "timeline/LarkspinEntry.h"

#include <unordered_map>

namespace larkspin {

namespace {

constexpr std::string_view todayPlace = "today";

platform::Instant instant(double milliseconds) {
    return platform::Instant::fromMilliseconds(milliseconds);
}

// The region an entry was made with; the standard one for a default-built entry.
const platform::Region& regionOf(const LarkspinEntry& entry) {
    return entry.region.calendar && entry.region.formats && entry.region.strings
               ? entry.region
               : platform::Region::standard();
}

} // namespace

std::string LarkspinEntry::say(std::string_view word, std::string_view fallback) const {
    if (snapshot) {
        if (auto text = snapshot->word(word)) return std::string(*text);
    }
    return std::string(fallback);
}

bool LarkspinEntry::lingering(std::string_view id) const {
    if (!ticks) return false;
    auto tick = ticks->find(id);
    return tick != ticks->end() && instant(tick->second).adding(TickWindow::seconds) > date;
}

// Completed, or ticked and past the tick window.
static bool hidden(const LarkspinEntry& entry, std::string_view id) {
    if (entry.done && entry.done->contains(id)) return true;
    if (!entry.ticks) return false;
    auto tick = entry.ticks->find(id);
    return tick != entry.ticks->end() &&
           instant(tick->second).adding(TickWindow::seconds) <= entry.date;
}

std::vector<const WidgetReminder*> LarkspinEntry::due() const {
    std::vector<const WidgetReminder*> kept;
    if (!snapshot) return kept;
    const platform::Calendar& calendar = *regionOf(*this).calendar;
    platform::Instant start = calendar.startOfDay(date);
    platform::Instant end = calendar.addingDays(1, start).value_or(date);
    for (const WidgetReminder& reminder : snapshot->reminders) {
        if (reminder.due && instant(*reminder.due) < end && !hidden(*this, reminder.id))
            kept.push_back(&reminder);
    }
    return kept;
}

const WidgetPlace* LarkspinEntry::shownPlace() const {
    if (place == todayPlace || !snapshot || !snapshot->places) return nullptr;
    for (const WidgetPlace& candidate : *snapshot->places)
        if (candidate.id == place) return &candidate;
    return nullptr;
}

std::vector<const WidgetReminder*> LarkspinEntry::rows() const {
    const WidgetPlace* shown = shownPlace();
    if (!shown) return due();
    // Only the list's own ids are looked up, so the table stays as small as the list however
    // many reminders the snapshot holds; a later record (of `more`) replaces an earlier one.
    std::unordered_map<std::string_view, const WidgetReminder*> byId;
    byId.reserve(shown->ids.size());
    for (Text id : shown->ids)
        byId.emplace(id, nullptr);
    auto collect = [&](const std::vector<WidgetReminder>& reminders) {
        for (const WidgetReminder& reminder : reminders)
            if (auto slot = byId.find(reminder.id); slot != byId.end()) slot->second = &reminder;
    };
    collect(snapshot->reminders);
    if (snapshot->more) collect(*snapshot->more);

    std::vector<const WidgetReminder*> kept;
    for (Text id : shown->ids) {
        if (hidden(*this, id)) continue;
        if (const WidgetReminder* reminder = byId[id]) kept.push_back(reminder);
    }
    return kept;
}

std::int64_t LarkspinEntry::count() const {
    const WidgetPlace* shown = shownPlace();
    if (!shown) return std::int64_t(due().size());
    std::int64_t hiddenIds = 0;
    for (Text id : shown->ids)
        hiddenIds += hidden(*this, id) ? 1 : 0;
    // Both come from the host app and may be anything a 64-bit integer holds: keep clear of
    // overflow (a count that small cannot have a positive difference anyway).
    if (shown->count <= hiddenIds) return 0;
    return shown->count - hiddenIds;
}

std::string LarkspinEntry::nothing() const {
    const platform::Region& region = regionOf(*this);
    if (!snapshot) return say("open", region.L("Open Larkspin"));
    if (shownPlace()) return say("noReminders", region.L("No Reminders"));
    return say("nothingDue", region.L("Nothing due today"));
}

std::vector<const WidgetMeeting*> LarkspinEntry::coming() const {
    std::vector<const WidgetMeeting*> kept;
    if (!snapshot || !snapshot->meetings) return kept;
    const platform::Calendar& calendar = *regionOf(*this).calendar;
    platform::Instant windowEnd = calendar.addingDays(2, calendar.startOfDay(date)).value_or(date);
    for (const WidgetMeeting& meeting : *snapshot->meetings) {
        if (instant(meeting.end) > date && instant(meeting.start) < windowEnd)
            kept.push_back(&meeting);
    }
    return kept;
}

bool LarkspinEntry::late(const WidgetReminder& reminder) const {
    if (!reminder.due) return false;
    if (reminder.timed) return instant(*reminder.due) < date;
    return instant(*reminder.due) < regionOf(*this).calendar->startOfDay(date);
}

std::string LarkspinEntry::when(const WidgetReminder& reminder) const {
    if (!reminder.due) return {};
    const platform::Region& region = regionOf(*this);
    platform::Instant dueAt = instant(*reminder.due);
    if (!region.calendar->isSameDay(dueAt, date)) return region.formats->dayAndMonth(dueAt);
    if (reminder.timed) return region.formats->shortTime(dueAt);
    return {};
}

bool LarkspinEntry::soon(const WidgetMeeting& meeting) const {
    return instant(meeting.start).adding(-600) <= date && date <= instant(meeting.end);
}

std::string LarkspinEntry::span(const WidgetMeeting& meeting) const {
    const platform::Region& region = regionOf(*this);
    platform::Instant start = instant(meeting.start);
    std::string joined = region.formats->shortTime(start) + " \u2013 " +
                         region.formats->shortTime(instant(meeting.end));
    if (region.calendar->isSameDay(start, date)) return joined;
    return say("tomorrow", "Tomorrow") + ", " + joined;
}

} // namespace larkspin
