#include "cli/Command.h"
#include "output/EntryWriter.h"
#include "output/Output.h"
#include "timeline/LarkspinTimeline.h"

#include <iostream>

// The placeholder entry: the sample at the current time; no file is read.
std::function<Exit(Context&)> setupPlaceholder(CLI::App&) {
    return [](Context& context) {
        larkspin::LarkspinTimeline timelines(*context.store, context.locality);
        std::cout << entryText(timelines.placeholder(), prettyJson()) << "\n";
        return Exit::Done;
    };
}
