#pragma once
// Entries for the view tests, at ten o'clock in UTC and en_US, so that nothing depends on the
// machine's clock, zone or locale.
#include "platform/foundation/locale/Locality.h"
#include "timeline/LarkspinEntry.h"

#include "support/SnapshotBuilder.h"

#include <memory>
#include <string>
#include <string_view>

namespace larkspin::testing {

inline constexpr double minute = 60'000.0; // the view tests count in ms
inline constexpr double hour = 60 * minute;

inline LarkspinEntry entryOf(SnapshotRef snapshot, std::string place = "today",
                             std::string key = "k", std::string_view locale = "en_US") {
    LarkspinEntry entry;
    entry.date = platform::Instant::fromMilliseconds(tenOClock);
    entry.snapshot = std::move(snapshot);
    entry.done = std::make_shared<const DoneSet>();
    entry.ticks = std::make_shared<const TickTable>();
    entry.key = std::move(key);
    entry.place = std::move(place);
    entry.locality = platform::Locality::make("UTC", locale);
    return entry;
}

} // namespace larkspin::testing
