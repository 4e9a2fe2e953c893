#pragma once
#include "timeline/LarkspinEntry.h"
#include "timeline/LarkspinTimeline.h"

#include <ostream>
#include <vector>

// Entries as people read them on a terminal: local times in the calendar's zone, why each entry
// is there, and what the widget shows then (rows, captions, coming meetings).
void printTimelineTable(std::ostream& out, const std::vector<larkspin::LarkspinEntry>& entries,
                        const larkspin::EntryDatePlan& plan, bool leftOut);
// The dates alone, one local time a line.
void printTimelineDates(std::ostream& out, const std::vector<larkspin::LarkspinEntry>& entries);
void printEntryTable(std::ostream& out, const larkspin::LarkspinEntry& entry);
