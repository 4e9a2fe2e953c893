#include "Command.h"
#include "EntryJson.h"
#include "WidgetKinds.h"
#include "timeline/LarkspinTimeline.h"

#include <iostream>

namespace {

struct EntryOptions {
    std::string kind;
    std::optional<std::string> place;
    bool preview = false;
};

} // namespace

// The provider's snapshot answer: one entry for now, or the widget gallery's with --preview.
std::function<Exit(Context&)> setupEntry(CLI::App& sub) {
    auto options = std::make_shared<EntryOptions>();
    sub.add_option("KIND", options->kind, "today, comingUp, actions, or the whole kind")
        ->required();
    sub.add_option("--place", options->place, "The Today widget's configured list id");
    sub.add_flag("--preview", options->preview, "Ask as the widget gallery does");
    return [options](Context& context) {
        auto kind = parseWidgetKind(options->kind);
        if (!kind) {
            std::cerr << "error: entry: unknown widget kind: " << options->kind
                      << "\nhint: KIND is one of " << widgetKindChoices() << "\n";
            return Exit::Usage;
        }
        if (options->place && *kind != WidgetKind::Today) {
            std::cerr << "error: entry: --place is for the today widget only\n"
                      << "hint: larkspin-widgets entry today --place LIST-ID\n";
            return Exit::Usage;
        }
        larkspin::LarkspinTimeline timelines(*context.store, context.region);
        auto entry = timelines.now(options->preview, options->place.value_or("today"));
        std::cout << dumped(entryJson(entry)) << "\n";
        return Exit::Done;
    };
}
