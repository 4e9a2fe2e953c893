#pragma once
#include "platform/foundation/locale/Locality.h"
#include "platform/foundation/time/Instant.h"
#include "store/WidgetStore.h"

#include <string>
#include <vector>

namespace preview {

// A moment worth setting the clock to, named for the clock panel.
struct ClockPreset {
    std::string name;
    platform::Instant at;
};

// Moments near `now` where the widgets change: just before midnight, ten minutes before the next
// meeting (when Take Notes appears), and the evening before the next day whose length is not
// 24 hours (a change of daylight saving time).
std::vector<ClockPreset> clockPresets(const larkspin::WidgetStore& store,
                                      const platform::Locality& locality, platform::Instant now);

} // namespace preview
