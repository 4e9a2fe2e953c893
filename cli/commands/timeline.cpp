/*
 * Sets up the timeline command: it reads the shared widget options plus --dates and --explain,
 * then asks LarkspinTimeline about one place and writes the answer. People at a terminal get a
 * list of dates or a table; JSON readers get the explanation's plan, the dates, or the whole
 * timeline streamed to stdout. Bad widget options, or both flags together, end with a usage exit
 * before anything is written.
 */
#include "cli/Command.h"
#include "cli/Say.h"
#include "cli/UnusedFileNote.h"
#include "cli/WidgetOptions.h"
#include "output/EntryJson.h"
#include "output/EntryTable.h"
#include "output/EntryWriter.h"
#include "output/Output.h"
#include "timeline/LarkspinTimeline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

struct TimelineOptions : WidgetOptions {
    bool dates = false;
    bool explain = false;
};

} // namespace

// What a widget's provider answers to a timeline request; --explain adds why each date is there.
std::function<Exit(Context&)> setupTimeline(CLI::App& sub) {
    auto options = std::make_shared<TimelineOptions>();
    addWidgetOptions(sub, *options);
    sub.add_flag("--dates", options->dates, "Only the entry dates");
    sub.add_flag("--explain", options->explain,
                 "The dates with their causes, and what the horizon and the cap left out");
    return [options](Context& context) {
        if (!checkWidgetOptions("timeline", *options)) return Exit::Usage;
        if (options->dates && options->explain)
            return usageError("timeline", "--dates and --explain exclude each other",
                              "give one of them: --dates for the dates alone, --explain for "
                              "their causes");
        noteUnusedFiles(*context.store, "timeline");
        // Coming Up and Quick Actions always show "today"; so does Today without a list.
        std::string place = options->place.value_or(std::string(larkspin::WidgetPlace::todayId));
        larkspin::LarkspinTimeline timelines(*context.store, context.locality);
        // forPeople() is tested before the flags, so on a terminal --explain is handed to the
        // table rather than choosing an output of its own.
        if (forPeople() && options->dates) {
            printTimelineDates(std::cout, timelines.explain(place).entries);
        } else if (forPeople()) {
            auto explained = timelines.explain(place);
            printTimelineTable(std::cout, explained.entries, explained.plan, options->explain);
        } else if (options->explain) {
            std::cout << explanationJson(timelines.explain(place).plan) << "\n";
        } else if (options->dates) {
            std::cout << timelineDatesJson(timelines.timeline(place)) << "\n";
        } else {
            // Flushing cout keeps anything already buffered there ahead of what streamTimeline
            // writes to stdout directly.
            std::cout.flush();
            // A false result counts as a failed write; errno is read for the reason straight
            // after, before another call can change it.
            if (!streamTimeline(stdout, timelines.timeline(place), prettyJson()))
                return failure("timeline",
                               std::string("could not write the answer: ") + std::strerror(errno),
                               "write it where there is room, or to a pipe that reads it all");
        }
        return Exit::Done;
    };
}
