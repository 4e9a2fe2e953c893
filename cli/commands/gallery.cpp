#include "cli/Command.h"
#include "output/Output.h"

#include "bundle/LarkspinMacWidgets.h"

#include <iostream>
#include <nlohmann/json.hpp>

// The widget gallery: every widget in bundle order, with its name and description in the
// chosen locale and the families it can be placed at.
std::function<Exit(Context&)> setupGallery(CLI::App&) {
    return [](Context& context) {
        larkspin::LarkspinMacWidgets bundle{*context.store, context.locality};
        nlohmann::ordered_json gallery = nlohmann::ordered_json::array();
        for (const platform::WidgetConfiguration& widget : bundle.body()) {
            nlohmann::ordered_json families = nlohmann::ordered_json::array();
            for (platform::WidgetFamily family : widget.families)
                families.push_back(platform::ui::name(family));
            gallery.push_back({{"kind", widget.kind},
                               {"name", widget.displayName},
                               {"description", widget.descriptionText},
                               {"families", std::move(families)}});
        }
        std::cout << jsonText(gallery) << "\n";
        return Exit::Done;
    };
}
