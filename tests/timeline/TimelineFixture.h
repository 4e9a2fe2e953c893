#pragma once
// Snapshots and entries built in code for the entry-rule and timeline tests. Zones and locales are
// always named, so nothing depends on the machine's clock, zone or locale.
#include "model/WidgetSnapshot.h"
#include "platform/foundation/locale/Locality.h"
#include "timeline/LarkspinEntry.h"

#include "support/SnapshotBuilder.h"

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

struct EntryBuilder {
    platform::Instant date;
    SnapshotRef snapshot;
    DoneSet done{};
    TickTable ticks{};
    std::string place = "today";
    platform::Locality locality = platform::Locality::standard();

    LarkspinEntry build() const {
        return LarkspinEntry{date,
                             snapshot,
                             std::make_shared<const DoneSet>(done),
                             "key",
                             std::make_shared<const TickTable>(ticks),
                             place,
                             locality};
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
