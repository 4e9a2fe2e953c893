#include "Command.h"
#include "Say.h"

#include "links/WidgetLink.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

struct LinkOptions {
    std::string action;
    std::string key;
    std::optional<std::string> event;
    std::optional<std::string> place;
};

std::optional<std::string_view> given(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

} // namespace

// The deep link a tap opens; nothing on stdout and exit 1 when the parts form no URL.
std::function<Exit(Context&)> setupLink(CLI::App& sub) {
    auto options = std::make_shared<LinkOptions>();
    sub.add_option("ACTION", options->action, "What the app opens (see below)")
        ->type_name("reminders|event|meetings|meeting|note|ramble")
        ->required();
    sub.add_option("--key", options->key, "The link key (default: empty)")->type_name("KEY");
    sub.add_option("--event", options->event, "The calendar event's id (empty counts as given)")
        ->type_name("EVENT-ID");
    sub.add_option("--place", options->place, "The list's id, or today (empty counts as given)")
        ->type_name("LIST-ID");
    return [options](Context&) {
        auto url = larkspin::widgetLink(options->action, options->key, given(options->event),
                                        given(options->place));
        if (!url) {
            return refusal("link",
                           "these parts form no URL (action " + inQuotes(options->action) + ")",
                           "an action is one path word, such as reminders, event or note "
                           "(larkspin-widgets help link lists them)");
        }
        std::cout << *url << "\n";
        return Exit::Done;
    };
}
