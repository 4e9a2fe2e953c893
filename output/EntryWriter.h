#pragma once
#include "output/JsonWriter.h"
#include "timeline/LarkspinEntry.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Writes entries and timelines as JSON while they are made, with RapidJSON's Writer: nothing is
// built whole in memory first, so a timeline of 48 entries over a large snapshot costs no more
// memory than one entry. The one place the program's ENTRY JSON is written.

// A time in ms since 1970 is written as a whole number when it is one, else as the exact double.
std::optional<std::int64_t> wholeMilliseconds(double milliseconds);
template <class Writer> void writeTime(Writer& w, double milliseconds) {
    if (auto whole = wholeMilliseconds(milliseconds)) {
        w.Int64(*whole);
    } else {
        w.Double(milliseconds);
    }
}

// ENTRY: {"date", "place", "key", "done", "ticks", "snapshot", "shownPlace", "rows", "count",
//  "nothing", "coming", "rowDetails", "comingDetails"}
std::string entryText(const larkspin::LarkspinEntry& entry, bool pretty);
// ENTRY as part of a larger answer.
void writeEntry(CompactJson& w, const larkspin::LarkspinEntry& entry);

// {"policy": "atEnd", "snapshot": SUMMARY, "entries": [ENTRY without "snapshot", ...]}: the
// entries share one snapshot, so its summary stands once, before them. Answers how many bytes
// it wrote (with the closing newline), or none when they could not be written (errno says why).
std::optional<std::uint64_t>
streamTimeline(std::FILE* out, const std::vector<larkspin::LarkspinEntry>& entries, bool pretty);
