/*
 * Builds the clock panel's presets from the calendar and the widget store: five seconds before the
 * next midnight, the soonFrom moment of the soonest meeting still ahead, and five seconds before
 * the next day not 86400 seconds long. Each preset is added only when its moment can be computed,
 * so the list holds zero to three items.
 */
#include "preview/ClockPresets.h"

namespace preview {
namespace {

constexpr double day = 86400;
constexpr int daysSearchedForDaylightSaving = 400;

std::optional<platform::Instant> nextDaylightSavingDay(const platform::Calendar& calendar,
                                                       platform::Instant now) {
    platform::Instant start = calendar.startOfDay(now);
    for (int i = 0; i < daysSearchedForDaylightSaving; ++i) {
        std::optional<platform::Instant> next = calendar.addingDays(1, start);
        if (!next) return std::nullopt;
        // `start > now` skips today: today's start is at or before `now`, so an odd-length day is
        // found only from tomorrow on. Example: today 23 hours long, tomorrow 24, the day after 25
        // gives the day after's start.
        if (next->seconds - start.seconds != day && start > now) return start;
        start = *next;
    }
    return std::nullopt;
}

} // namespace

std::vector<ClockPreset> clockPresets(const larkspin::WidgetStore& store,
                                      const platform::Locality& locality, platform::Instant now) {
    std::vector<ClockPreset> presets;
    const platform::Calendar& calendar = *locality.calendar;
    if (auto midnight = calendar.addingDays(1, calendar.startOfDay(now)))
        presets.push_back({"23:59:55 tonight", midnight->adding(-5)});

    if (larkspin::SnapshotRef snapshot = store.snapshot(); snapshot && snapshot->meetings) {
        const larkspin::WidgetMeeting* next = nullptr;
        for (const larkspin::WidgetMeeting& meeting : *snapshot->meetings) {
            // Only meetings whose soonFrom is still ahead count; among them the earliest start
            // wins.
            if (meeting.soonFrom() > now && (!next || meeting.start < next->start)) next = &meeting;
        }
        if (next)
            presets.push_back(
                {"10 min before “" + std::string(next->title) + "”", next->soonFrom()});
    }

    if (auto change = nextDaylightSavingDay(calendar, now))
        presets.push_back({"Eve of the clock change, " + locality.formats->dayAndMonth(*change),
                           change->adding(-5)});
    return presets;
}

} // namespace preview
