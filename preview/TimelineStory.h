#pragma once
#include "platform/foundation/locale/Locality.h"
#include "timeline/LarkspinEntry.h"

#include <string>
#include <vector>

namespace preview {

// Why a timeline has the entries it has, in words for the page: the causes of each entry's date
// and what the 36-hour horizon and the 48-entry cap left out.
struct TimelineStory {
    std::vector<std::vector<std::string>> causes; // one list per entry, in entry order
    std::vector<std::string> leftOut;
};

// Plans the dates again from the first entry's moment and files, with the very function the
// provider used, so the causes cannot drift from the rules. Entries whose dates do not match the
// plan (a timeline from elsewhere) get no causes.
TimelineStory tellTimeline(const std::vector<const larkspin::LarkspinEntry*>& entries,
                           const platform::Locality& locality);

} // namespace preview
