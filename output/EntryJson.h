#pragma once
#include "output/EntryWriter.h"
#include "output/JsonWriter.h"
#include "timeline/LarkspinEntry.h"
#include "timeline/LarkspinTimeline.h"

#include <string>
#include <string_view>
#include <vector>

// The program's JSON for entries and timelines beside ENTRY itself (EntryWriter.h): dates and
// why each was chosen, as answers in the program's style (Output.h).

template <class Writer> void timeMember(Writer& w, std::string_view name, double milliseconds) {
    w.key(name);
    writeTime(w, milliseconds);
}

// {"policy": "atEnd", "dates": [ms, ...]}
std::string timelineDatesJson(const std::vector<larkspin::LarkspinEntry>& entries);
// {"policy": "atEnd", "now", "horizon", "dates": [{"date", "why": [{"cause", "id"}]}],
//  "leftOut": {"overCap": [...], "beyondHorizon": [...], "passed": [...]}}
std::string explanationJson(const larkspin::EntryDatePlan& plan);
