#pragma once
// Hand-built snapshots and entries for the view tests: a fixed date, UTC and en_US, so that
// nothing depends on the machine's clock, zone or locale.
#include "model/WidgetSnapshot.h"
#include "platform/foundation/Region.h"
#include "timeline/LarkspinEntry.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin::testing {

// 2026-12-12 10:00:00 UTC, a Saturday.
inline constexpr double tenOClock = 1797069600000.0;
inline constexpr double minute = 60'000.0;
inline constexpr double hour = 60 * minute;

class SnapshotBuilder {
public:
    SnapshotBuilder() { snapshot_->v = 1; }

    Text text(std::string_view value) { return snapshot_->arena.keep(value); }
    std::span<const Text> texts(std::initializer_list<std::string_view> values) {
        std::vector<Text> kept;
        for (std::string_view value : values)
            kept.push_back(text(value));
        return snapshot_->arena.keep(std::span<const Text>(kept));
    }

    // A reminder due `dueIn` milliseconds after ten o'clock (timed), or undated.
    WidgetReminder& reminder(std::string_view id, std::string_view title,
                             std::optional<double> dueIn = std::nullopt) {
        WidgetReminder r;
        r.id = text(id);
        r.title = text(title);
        if (dueIn) {
            r.due = tenOClock + *dueIn;
            r.timed = true;
        }
        snapshot_->reminders.push_back(r);
        return snapshot_->reminders.back();
    }

    WidgetPlace& place(std::string_view id, std::string_view name,
                       std::initializer_list<std::string_view> ids, std::int64_t count) {
        if (!snapshot_->places) snapshot_->places.emplace();
        WidgetPlace p;
        p.id = text(id);
        p.name = text(name);
        p.ids = texts(ids);
        p.count = count;
        snapshot_->places->push_back(p);
        return snapshot_->places->back();
    }

    // A meeting starting `startIn` milliseconds after ten o'clock.
    WidgetMeeting& meeting(std::string_view event, std::string_view title, double startIn,
                           double length = hour) {
        if (!snapshot_->meetings) snapshot_->meetings.emplace();
        WidgetMeeting m;
        m.event = text(event);
        m.title = text(title);
        m.start = tenOClock + startIn;
        m.end = m.start + length;
        snapshot_->meetings->push_back(m);
        return snapshot_->meetings->back();
    }

    void noMeetings() { snapshot_->meetings.emplace(); }

    void word(std::string_view key, std::string_view value) {
        snapshot_->words.emplace_back(text(key), text(value));
    }

    WidgetSnapshot& operator*() { return *snapshot_; }
    SnapshotRef build() const { return snapshot_; }

private:
    std::shared_ptr<WidgetSnapshot> snapshot_ = std::make_shared<WidgetSnapshot>();
};

inline LarkspinEntry entryOf(SnapshotRef snapshot, std::string place = "today",
                             std::string key = "k", std::string_view locale = "en_US") {
    LarkspinEntry entry;
    entry.date = platform::Instant::fromMilliseconds(tenOClock);
    entry.snapshot = std::move(snapshot);
    entry.done = std::make_shared<const DoneSet>();
    entry.ticks = std::make_shared<const TickTable>();
    entry.key = std::move(key);
    entry.place = std::move(place);
    entry.region = platform::Region::make("UTC", locale);
    return entry;
}

} // namespace larkspin::testing
