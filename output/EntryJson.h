#pragma once
#include "timeline/LarkspinEntry.h"
#include "timeline/LarkspinTimeline.h"

#include <nlohmann/json.hpp>
#include <vector>

// The program's JSON for entries and timelines: what a widget would show for an entry, with the
// derived rows, counts, captions and texts beside the files it was made from.
using Json = nlohmann::ordered_json;

// A time in ms since 1970: a whole number when it is one, else the exact double.
Json timeJson(double milliseconds);
Json timeJson(platform::Instant instant);

// {"date", "place", "key", "done", "ticks", "snapshot", "shownPlace", "rows", "count",
//  "nothing", "coming", "rowDetails", "comingDetails"}
Json entryJson(const larkspin::LarkspinEntry& entry);
// {"policy": "atEnd", "dates": [ms, ...]}
Json timelineDatesJson(const std::vector<larkspin::LarkspinEntry>& entries);
// {"policy": "atEnd", "now", "horizon", "dates": [{"date", "why": [{"cause", "id"}]}],
//  "leftOut": {"overCap": [...], "beyondHorizon": [...], "passed": [...]}}
Json explanationJson(const larkspin::EntryDatePlan& plan);

// Dumps for standard output, in the program's one style (Output.h).
std::string dumped(const Json& json);
