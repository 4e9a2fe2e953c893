#pragma once
#include "model/WidgetSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace preview {

// A snapshot's records as widgets.json lists them, pointing into the snapshot: what the demo
// scenarios start from when they rewrite the demo's snapshot (another version, a list deleted),
// leaving records out before it is written again.
struct SnapshotParts {
    explicit SnapshotParts(const larkspin::WidgetSnapshot& snapshot);

    std::int64_t v;
    double at;
    std::vector<const larkspin::WidgetReminder*> reminders;
    std::optional<std::vector<const larkspin::WidgetPlace*>> places;
    std::optional<std::vector<const larkspin::WidgetReminder*>> more;
    std::optional<std::vector<const larkspin::WidgetMeeting*>> meetings;
    const std::vector<std::pair<larkspin::Text, larkspin::Text>>* words;
};

// widgets.json for those parts, as the host app writes it: indented by two.
std::string snapshotJson(const SnapshotParts& parts);

} // namespace preview
