#pragma once
// Snapshots and entries built in code for the entry-rule and timeline tests. Zones and locales are
// always named, so nothing depends on the machine's clock, zone or locale.
#include "model/WidgetSnapshot.h"
#include "platform/foundation/Region.h"
#include "timeline/LarkspinEntry.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin::testing {

inline constexpr double second = 1.0;
inline constexpr double minute = 60 * second;
inline constexpr double hour = 60 * minute;

// The instant of a wall time at a zone offset (minutes east of UTC).
inline platform::Instant at(int y, unsigned mo, unsigned d, int h, int mi, int offsetMinutes = 0,
                            double s = 0) {
    using namespace std::chrono;
    auto days = sys_days{year{y} / month{mo} / day{d}}.time_since_epoch().count();
    return platform::Instant{double(days) * 86400 + h * 3600 + mi * 60 + s - offsetMinutes * 60};
}

inline double ms(platform::Instant instant) {
    return instant.milliseconds();
}

// Records are reserved up front, so a reference a test keeps to one stays valid while it adds
// up to `room` more.
class SnapshotBuilder {
public:
    static constexpr std::size_t room = 256;
    SnapshotBuilder() {
        snapshot_->v = 1;
        snapshot_->reminders.reserve(room);
    }

    Text text(std::string_view value) { return snapshot_->arena.keep(value); }

    WidgetReminder& reminder(std::string_view id, std::optional<platform::Instant> due,
                             bool timed = true) {
        return add(snapshot_->reminders, id, due, timed);
    }
    WidgetReminder& more(std::string_view id, std::optional<platform::Instant> due,
                         bool timed = true) {
        if (!snapshot_->more) snapshot_->more.emplace().reserve(room);
        return add(*snapshot_->more, id, due, timed);
    }

    WidgetPlace& place(std::string_view id, std::vector<std::string_view> ids, std::int64_t count) {
        if (!snapshot_->places) snapshot_->places.emplace().reserve(room);
        std::vector<Text> kept;
        for (std::string_view value : ids)
            kept.push_back(text(value));
        WidgetPlace place;
        place.id = text(id);
        place.name = text("List " + std::string(id));
        place.ids = snapshot_->arena.keep(std::span<const Text>(kept));
        place.count = count;
        snapshot_->places->push_back(place);
        return snapshot_->places->back();
    }

    WidgetMeeting& meeting(std::string_view event, platform::Instant start, platform::Instant end) {
        if (!snapshot_->meetings) snapshot_->meetings.emplace().reserve(room);
        snapshot_->meetings->push_back({text(event), text("Meeting"), ms(start), ms(end)});
        return snapshot_->meetings->back();
    }

    void noMeetings() { snapshot_->meetings.emplace(); }
    void word(std::string_view key, std::string_view value) {
        snapshot_->words.emplace_back(text(key), text(value));
    }

    SnapshotRef build() const { return snapshot_; }

private:
    WidgetReminder& add(std::vector<WidgetReminder>& list, std::string_view id,
                        std::optional<platform::Instant> due, bool timed) {
        WidgetReminder reminder;
        reminder.id = text(id);
        reminder.title = text("Reminder " + std::string(id));
        if (due) reminder.due = ms(*due);
        reminder.timed = timed;
        reminder.list = text("Reminders");
        list.push_back(reminder);
        return list.back();
    }

    std::shared_ptr<WidgetSnapshot> snapshot_ = std::make_shared<WidgetSnapshot>();
};

struct EntryBuilder {
    platform::Instant date;
    SnapshotRef snapshot;
    DoneSet done;
    TickTable ticks;
    std::string place = "today";
    platform::Region region = platform::Region::standard();

    LarkspinEntry build() const {
        return LarkspinEntry{date,
                             snapshot,
                             std::make_shared<const DoneSet>(done),
                             "key",
                             std::make_shared<const TickTable>(ticks),
                             place,
                             region};
    }
};

template <class Record> std::vector<std::string> ids(const std::vector<const Record*>& records) {
    std::vector<std::string> out;
    for (const Record* record : records) {
        if constexpr (requires { record->event; })
            out.emplace_back(record->event);
        else
            out.emplace_back(record->id);
    }
    return out;
}

} // namespace larkspin::testing
