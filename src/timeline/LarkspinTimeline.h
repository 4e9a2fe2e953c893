#pragma once
#include "model/WidgetSnapshot.h"
#include "platform/foundation/locale/Locality.h"
#include "store/WidgetStore.h"
#include "timeline/EntryDates.h"
#include "timeline/LarkspinEntry.h"

#include <string_view>
#include <vector>

namespace larkspin {

// A timeline's entries together with how their dates were chosen.
struct ExplainedTimeline {
    std::vector<LarkspinEntry> entries;
    EntryDatePlan plan;
};

// Answers the widget host's requests from the shared folder. Every call reads the clock and the
// files afresh, each file once, and all entries of one answer share the one decoded snapshot,
// done set and tick table. Holds nothing but references to what it was given.
class LarkspinTimeline {
public:
    LarkspinTimeline(const WidgetStore& store, platform::Locality locality)
        : store_(store), locality_(std::move(locality)) {}

    // 1 to 48 entries, ascending by date, the first dated now; the host reloads at the end.
    std::vector<LarkspinEntry> timeline(std::string_view place) const;
    // The same entries and why each date is there, and what the horizon and the cap left out.
    ExplainedTimeline explain(std::string_view place) const;
    // One entry for now. With `preview` (the widget gallery) the user's snapshot is filled in
    // with the sample reminders and meetings wherever it has none to show.
    LarkspinEntry now(bool preview, std::string_view place) const;
    // The sample at the current time; reads no file.
    LarkspinEntry placeholder() const;

private:
    LarkspinEntry previewEntry(std::string_view place) const;

    const WidgetStore& store_;
    platform::Locality locality_;
};

// Three reminders due in 1, 3 and 5 hours and two meetings (in 5 minutes, in 3 hours), their
// texts in the locality's language; built afresh at every call.
SnapshotRef sampleSnapshot(platform::Instant now, const platform::Locality& locality);

} // namespace larkspin
