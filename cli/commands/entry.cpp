/*
 * Registers the entry subcommand: the widget options plus --preview, read by a closure that checks
 * them, notes unused files, asks the timeline for the current entry at the given place (Today's id
 * when none) and prints it as a table for people or as JSON otherwise.
 */
#include "cli/Command.h"
#include "cli/UnusedFileNote.h"
#include "cli/WidgetOptions.h"
#include "output/EntryTable.h"
#include "output/EntryWriter.h"
#include "output/Output.h"
#include "timeline/LarkspinTimeline.h"

#include <iostream>

namespace {

struct EntryOptions : WidgetOptions {
    bool preview = false;
};

} // namespace

// The provider's snapshot answer: one entry for now, or the widget gallery's with --preview.
std::function<Exit(Context&)> setupEntry(CLI::App& sub) {
    // Shared so the options the parser fills outlive this function and stay reachable from the
    // returned closure.
    auto options = std::make_shared<EntryOptions>();
    addWidgetOptions(sub, *options);
    sub.add_flag("--preview", options->preview, "Ask as the widget gallery does");
    return [options](Context& context) {
        // A usage failure returns before the store is read or anything is printed.
        if (!checkWidgetOptions("entry", *options)) return Exit::Usage;
        noteUnusedFiles(*context.store, "entry");
        larkspin::LarkspinTimeline timelines(*context.store, context.locality);
        auto entry = timelines.now(
            options->preview, options->place.value_or(std::string(larkspin::WidgetPlace::todayId)));
        if (forPeople()) {
            printEntryTable(std::cout, entry);
        } else {
            std::cout << entryText(entry, prettyJson()) << "\n";
        }
        return Exit::Done;
    };
}
