#include "cli/Command.h"
#include "cli/Say.h"
#include "cli/Suggestion.h"
#include "cli/UnusedFileNote.h"
#include "cli/WidgetKinds.h"
#include "output/EntryTable.h"
#include "output/EntryWriter.h"
#include "output/Output.h"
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
        ->type_name("today|comingUp|actions")
        ->required();
    sub.add_option("--place", options->place, "The Today widget's configured list id")
        ->type_name("LIST-ID");
    sub.add_flag("--preview", options->preview, "Ask as the widget gallery does");
    return [options](Context& context) {
        auto kind = parseWidgetKind(options->kind);
        if (!kind)
            return usageError("entry", "unknown widget kind " + inQuotes(options->kind),
                              didYouMean(options->kind, widgetKindNames(),
                                         "KIND is one of " + widgetKindChoices()));
        if (options->place && *kind != WidgetKind::Today)
            return usageError("entry", "--place is for the today widget only, not " + options->kind,
                              "larkspin-widgets entry today --place " + *options->place);
        noteUnusedFiles(*context.store, "entry");
        larkspin::LarkspinTimeline timelines(*context.store, context.region);
        auto entry = timelines.now(options->preview, options->place.value_or("today"));
        if (forPeople()) {
            printEntryTable(std::cout, entry);
        } else {
            std::cout << entryText(entry, prettyJson()) << "\n";
        }
        return Exit::Done;
    };
}
