/*
 * Answers what one timeline entry shows at its own `date`. Rows and the count come from an
 * EntryRows built from the entry's shared snapshot, done set and tick table. Meetings, late marks
 * and due texts compare against `date` and against calendar days worked out through localityOf.
 * The overloads of late, when and span that take `today` let a caller asking of many rows consult
 * the calendar once, while the one-argument forms work it out on each call. Words come from the
 * snapshot first, through say, with the locality's strings as the fallback.
 */
#include "timeline/LarkspinEntry.h"

namespace larkspin {

namespace {

platform::Instant instant(double milliseconds) {
    return platform::Instant::fromMilliseconds(milliseconds);
}

// The locality an entry was made with; the standard one for a default-built entry.
const platform::Locality& localityOf(const LarkspinEntry& entry) {
    // An entry's own locality is used only when calendar, formats and strings are all set, so the
    // dereferences of those parts below rely on this choice.
    return entry.locality.calendar && entry.locality.formats && entry.locality.strings
               ? entry.locality
               : platform::Locality::standard();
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
    // The comparison is strict. A tick at t ms lingers while t + TickWindow::seconds is still
    // after `date`, and stops at that exact moment.
    return tick != ticks->end() && lingersUntil(tick->second) > date;
}

platform::DateInterval LarkspinEntry::today() const {
    // When the calendar cannot place `date`, the day falls back to the zero-length interval that
    // starts and ends at `date`.
    return localityOf(*this).calendar->dayInterval(date).value_or(
        platform::DateInterval{date, date});
}

platform::Instant LarkspinEntry::endOfToday() const {
    const platform::Calendar& calendar = *localityOf(*this).calendar;
    // Calendar day arithmetic rather than 24 hours, so a 23- or 25-hour day ends at its real
    // midnight. When the calendar cannot add the day, `date` itself becomes the end.
    return calendar.addingDays(1, calendar.startOfDay(date)).value_or(date);
}

EntryRows LarkspinEntry::candidates() const {
    return EntryRows(snapshot.get(), done.get(), ticks.get(), shownPlace());
}

// The reminders of the shown rows, in their order.
static std::vector<const WidgetReminder*> reminders(const EntryRows& candidates,
                                                    const EntryRows::Shown& shown) {
    std::vector<const WidgetReminder*> kept;
    kept.reserve(shown.rows.size());
    for (std::uint32_t index : shown.rows)
        kept.push_back(candidates[index].reminder);
    return kept;
}

std::vector<const WidgetReminder*> LarkspinEntry::due() const {
    // With no list, EntryRows takes the snapshot's reminders that have a due date, whatever
    // `place` names.
    EntryRows byDueDate(snapshot.get(), done.get(), ticks.get(), nullptr);
    return reminders(byDueDate, byDueDate.shown(date, endOfToday()));
}

const WidgetPlace* LarkspinEntry::shownPlace() const {
    // A list id that the snapshot does not hold also ends at null, so that entry is then answered
    // as the Today list.
    if (place == WidgetPlace::todayId || !snapshot || !snapshot->places) return nullptr;
    for (const WidgetPlace& candidate : *snapshot->places)
        if (candidate.id == place) return &candidate;
    return nullptr;
}

std::vector<const WidgetReminder*> LarkspinEntry::rows() const {
    EntryRows shown = candidates();
    return reminders(shown, shown.shown(date, endOfToday()));
}

std::int64_t LarkspinEntry::count() const {
    // Each call builds a new EntryRows and looks up every done and tick mark again. Callers asking
    // at many dates can keep candidates() and call shown() themselves.
    return candidates().shown(date, endOfToday()).count;
}

std::string LarkspinEntry::nothing() const {
    const platform::Locality& locality = localityOf(*this);
    // The checks run in this order, so a list id the snapshot lacks falls through to "Nothing due
    // today".
    if (!snapshot) return say("open", locality.L("Open Larkspin"));
    if (shownPlace()) return say("noReminders", locality.L("No Reminders"));
    return say("nothingDue", locality.L("Nothing due today"));
}

std::vector<const WidgetMeeting*> LarkspinEntry::coming() const {
    return coming(endOfTomorrow());
}

platform::Instant LarkspinEntry::endOfTomorrow() const {
    const platform::Calendar& calendar = *localityOf(*this).calendar;
    return calendar.addingDays(2, calendar.startOfDay(date)).value_or(date);
}

std::vector<const WidgetMeeting*> LarkspinEntry::coming(platform::Instant endOfTomorrow) const {
    std::vector<const WidgetMeeting*> kept;
    if (!snapshot || !snapshot->meetings) return kept;
    for (const WidgetMeeting& meeting : *snapshot->meetings)
        if (isComing(meeting, endOfTomorrow)) kept.push_back(&meeting);
    return kept;
}

bool LarkspinEntry::isComing(const WidgetMeeting& meeting, platform::Instant endOfTomorrow) const {
    // A meeting ending exactly at `date` is no longer coming. One already under way still is.
    return instant(meeting.end) > date && instant(meeting.start) < endOfTomorrow;
}

bool LarkspinEntry::late(const WidgetReminder& reminder) const {
    return late(reminder, today());
}

bool LarkspinEntry::late(const WidgetReminder& reminder,
                         const platform::DateInterval& today) const {
    // Untimed example: one due at yesterday's midnight is before today.start and so late, while
    // one due at today's midnight is not.
    return reminder.due && lateAt(instant(*reminder.due), reminder.timed, date, today);
}

std::string LarkspinEntry::when(const WidgetReminder& reminder) const {
    return when(reminder, today());
}

std::string LarkspinEntry::when(const WidgetReminder& reminder,
                                const platform::DateInterval& today) const {
    if (!reminder.due) return {};
    const platform::Locality& locality = localityOf(*this);
    platform::Instant dueAt = instant(*reminder.due);
    // A due time outside today shows its day and month, timed or not.
    if (!today.contains(dueAt)) return locality.formats->dayAndMonth(dueAt);
    if (reminder.timed) return locality.formats->shortTime(dueAt);
    return {};
}

bool LarkspinEntry::soon(const WidgetMeeting& meeting) const {
    // Both ends are inclusive, unlike isComing, so at the exact end the meeting is still soon.
    return meeting.soonFrom() <= date && date <= instant(meeting.end);
}

std::string LarkspinEntry::span(const WidgetMeeting& meeting) const {
    return span(meeting, today());
}

std::string LarkspinEntry::span(const WidgetMeeting& meeting,
                                const platform::DateInterval& today) const {
    const platform::Locality& locality = localityOf(*this);
    platform::Instant start = instant(meeting.start);
    const std::string from = locality.formats->shortTime(start);
    const std::string to = locality.formats->shortTime(instant(meeting.end));
    constexpr std::string_view dash = " \u2013 ";
    std::string span;
    // Every start outside today, a past day included, gets the "tomorrow" prefix. The reserves
    // size the string for everything appended, with 2 of them for ", ".
    if (today.contains(start)) {
        span.reserve(from.size() + dash.size() + to.size());
    } else {
        span = say("tomorrow", "Tomorrow");
        span.reserve(span.size() + 2 + from.size() + dash.size() + to.size());
        span += ", ";
    }
    span += from;
    span += dash;
    span += to;
    return span;
}

} // namespace larkspin
