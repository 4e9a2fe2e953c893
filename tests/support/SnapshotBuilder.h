#pragma once
// The one builder of snapshots in code, for tests of the entry rules, the timeline and the views.
#include "model/WidgetSnapshot.h"
#include "platform/foundation/time/Instant.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace larkspin::testing {

// 2026-12-12 10:00:00 UTC, a Saturday: the moment the view tests build around, in ms.
inline constexpr double tenOClock = 1797069600000.0;

// Records are reserved up front, so a reference a test keeps to one stays valid while it adds
// up to `room` more. Records come in two forms: with a due instant (titled "Reminder ID", in the
// list "Reminders"), or titled by the test and due some milliseconds after ten o'clock (no list).
class SnapshotBuilder {
public:
    static constexpr std::size_t room = 256;
    SnapshotBuilder() {
        snapshot_->v = WidgetSnapshot::supportedVersion;
        snapshot_->reminders.reserve(room);
    }

    Text text(std::string_view value) { return snapshot_->arena.keep(value); }
    std::span<const Text> texts(std::initializer_list<std::string_view> values) {
        std::vector<Text> kept;
        for (std::string_view value : values)
            kept.push_back(text(value));
        return snapshot_->arena.keep(std::span<const Text>(kept));
    }

    WidgetReminder& reminder(std::string_view id, std::optional<platform::Instant> due,
                             bool timed = true) {
        return add(snapshot_->reminders, id, due, timed);
    }
    // Timed when `dueIn` is given, else undated.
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
    WidgetReminder& more(std::string_view id, std::optional<platform::Instant> due,
                         bool timed = true) {
        if (!snapshot_->more) snapshot_->more.emplace().reserve(room);
        return add(*snapshot_->more, id, due, timed);
    }

    // Named "List ID".
    WidgetPlace& place(std::string_view id, std::vector<std::string_view> ids, std::int64_t count) {
        return place(id, "List " + std::string(id), ids, count);
    }
    WidgetPlace& place(std::string_view id, std::string_view name,
                       std::vector<std::string_view> ids, std::int64_t count) {
        if (!snapshot_->places) snapshot_->places.emplace().reserve(room);
        std::vector<Text> kept;
        for (std::string_view value : ids)
            kept.push_back(text(value));
        WidgetPlace place;
        place.id = text(id);
        place.name = text(name);
        place.ids = snapshot_->arena.keep(std::span<const Text>(kept));
        place.count = count;
        snapshot_->places->push_back(place);
        return snapshot_->places->back();
    }

    // Titled "Meeting".
    WidgetMeeting& meeting(std::string_view event, platform::Instant start, platform::Instant end) {
        return addMeeting(event, "Meeting", start.milliseconds(), end.milliseconds());
    }
    // Starting `startIn` ms after ten o'clock, an hour long unless `length` says otherwise.
    WidgetMeeting& meeting(std::string_view event, std::string_view title, double startIn,
                           double length = 3'600'000) {
        return addMeeting(event, title, tenOClock + startIn, tenOClock + startIn + length);
    }

    void noMeetings() { snapshot_->meetings.emplace(); }
    void word(std::string_view key, std::string_view value) {
        snapshot_->words.emplace_back(text(key), text(value));
    }

    WidgetSnapshot& operator*() { return *snapshot_; }
    SnapshotRef build() const { return snapshot_; }

private:
    WidgetReminder& add(std::vector<WidgetReminder>& list, std::string_view id,
                        std::optional<platform::Instant> due, bool timed) {
        WidgetReminder reminder;
        reminder.id = text(id);
        reminder.title = text("Reminder " + std::string(id));
        if (due) reminder.due = due->milliseconds();
        reminder.timed = timed;
        reminder.list = text("Reminders");
        list.push_back(reminder);
        return list.back();
    }
    WidgetMeeting& addMeeting(std::string_view event, std::string_view title, double startMs,
                              double endMs) {
        if (!snapshot_->meetings) snapshot_->meetings.emplace().reserve(room);
        snapshot_->meetings->push_back({text(event), text(title), startMs, endMs});
        return snapshot_->meetings->back();
    }

    std::shared_ptr<WidgetSnapshot> snapshot_ = std::make_shared<WidgetSnapshot>();
};

} // namespace larkspin::testing
