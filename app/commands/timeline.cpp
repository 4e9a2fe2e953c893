#include "Command.h"
#include "EntryJson.h"
#include "WidgetKinds.h"
#include "timeline/LarkspinTimeline.h"

#include <iostream>

namespace {

struct TimelineOptions {
    std::string kind;
    std::optional<std::string> place;
    bool dates = false;
    bool explain = false;
};

} // namespace

// What a widget's provider answers to a timeline request; --explain adds why each date is there.
std::function<Exit(Context&)> setupTimeline(CLI::App& sub) {
    auto options = std::make_shared<TimelineOptions>();
    sub.add_option("KIND", options->kind, "today, comingUp, actions, or the whole kind")
        ->required();
    sub.add_option("--place", options->place, "The Today widget's configured list id");
    sub.add_flag("--dates", options->dates, "Only the entry dates");
    sub.add_flag("--explain", options->explain,
                 "The dates with their causes, and what the horizon and the cap left out");
    return [options](Context& context) {
        auto kind = parseWidgetKind(options->kind);
        if (!kind) {
            std::cerr << "error: timeline: unknown widget kind: " << options->kind
                      << "\nhint: KIND is one of " << widgetKindChoices() << "\n";
            return Exit::Usage;
        }
        if (options->place && *kind != WidgetKind::Today) {
            std::cerr << "error: timeline: --place is for the today widget only\n"
                      << "hint: larkspin-widgets timeline today --place LIST-ID\n";
            return Exit::Usage;
        }
        if (options->dates && options->explain) {
            std::cerr << "error: timeline: --dates and --explain exclude each other\n"
                      << "hint: give one of them\n";
            return Exit::Usage;
        }
        // Coming Up and Quick Actions always show "today"; so does Today without a list.
        std::string place = options->place.value_or("today");
        larkspin::LarkspinTimeline timelines(*context.store, context.region);
        if (options->explain) {
            std::cout << dumped(explanationJson(timelines.explain(place).plan)) << "\n";
        } else if (options->dates) {
            std::cout << dumped(timelineDatesJson(timelines.timeline(place))) << "\n";
        } else {
            std::cout << dumped(timelineJson(timelines.timeline(place))) << "\n";
        }
        return Exit::Done;
    };
}
