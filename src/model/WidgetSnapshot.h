#pragma once
#include "model/TextArena.h"
#include "platform/foundation/files/Files.h"
#include "platform/foundation/time/Instant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace larkspin {

// Times are milliseconds since 1970 as the host app wrote them.
struct WidgetReminder {
    Text id;
    Text title;
    std::optional<double> due;
    bool timed = false;
    Text list;
    std::span<const Text> color; // light, then (optionally) dark
    bool flagged = false;
    std::optional<Text> marks;
    std::optional<Text> repeat;
};

struct WidgetPlace {
    // The place id that names no list of the snapshot: the Today list, the reminders due today
    // from every list. The Today widget shows it unless configured with a list.
    static constexpr std::string_view todayId = "today";

    Text id;
    Text name;
    std::span<const Text> color;
    std::span<const Text> ids;
    std::int64_t count = 0;
};

struct WidgetMeeting {
    // How long before its start a meeting counts as soon (and is shown as about to begin).
    static constexpr double leadSeconds = 600;

    Text event;
    Text title;
    double start = 0;
    double end = 0;

    // The moment from which the meeting is soon: `leadSeconds` before its start.
    platform::Instant soonFrom() const {
        return platform::Instant::fromMilliseconds(start).adding(-leadSeconds);
    }
};

// The whole of widgets.json. Immutable once built and shared by every entry that holds it
// (std::shared_ptr<const WidgetSnapshot>); its texts point into its own input or its own arena.
struct WidgetSnapshot {
    // The one version of widgets.json this extension reads; a file of any other counts as none.
    static constexpr std::int64_t supportedVersion = 1;

    std::int64_t v = 0;
    double at = 0;
    std::vector<WidgetReminder> reminders;
    std::optional<std::vector<WidgetPlace>> places;
    std::optional<std::vector<WidgetReminder>> more;
    std::optional<std::vector<WidgetMeeting>> meetings;
    std::vector<std::pair<Text, Text>> words; // in file order; a repeated key: the last one counts

    platform::Bytes input; // the file as read: texts without escapes are views into it
    TextArena arena;       // texts that were unescaped, and lists of texts
    // Other snapshots whose texts this one's records point into (the gallery preview mixes the
    // user's snapshot with the sample); kept alive as long as this one.
    std::vector<std::shared_ptr<const WidgetSnapshot>> borrowed;

    // The words text for a key, when the table holds it (possibly empty).
    std::optional<Text> word(Text key) const;
    bool supported() const { return v == supportedVersion; }
};

using SnapshotRef = std::shared_ptr<const WidgetSnapshot>;

} // namespace larkspin
