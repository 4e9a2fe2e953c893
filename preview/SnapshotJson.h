#pragma once
#include "model/WidgetSnapshot.h"

#include <nlohmann/json.hpp>

namespace preview {

// widgets.json for a snapshot, as the host app writes it: what the demo scenarios start from
// when they rewrite the demo's snapshot (another version, a list deleted).
nlohmann::ordered_json snapshotJson(const larkspin::WidgetSnapshot& snapshot);

} // namespace preview
