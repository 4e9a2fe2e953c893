#include "cli/Command.h"
#include "output/GalleryJson.h"
#include "output/Output.h"

#include "bundle/LarkspinMacWidgets.h"

#include <iostream>

// The widget gallery: every widget in bundle order, with its name and description in the
// chosen locale and the families it can be placed at.
std::function<Exit(Context&)> setupGallery(CLI::App&) {
    return [](Context& context) {
        larkspin::LarkspinMacWidgets bundle{*context.store, context.locality};
        std::cout << jsonText([&](auto& w) {
            w.array([&] {
                for (const platform::WidgetConfiguration& widget : bundle.body())
                    w.object([&] { writeGalleryMembers(w, widget); });
            });
        }) << "\n";
        return Exit::Done;
    };
}
