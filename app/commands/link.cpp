#include "Command.h"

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
    sub.add_option("ACTION", options->action, "What the app opens: reminders, event, meetings, ...")
        ->required();
    sub.add_option("--key", options->key, "The link key (default: empty)");
    sub.add_option("--event", options->event, "The calendar event's id (empty counts as given)");
    sub.add_option("--place", options->place, "The list's id, or today (empty counts as given)");
    return [options](Context&) {
        auto url = larkspin::widgetLink(options->action, options->key, given(options->event),
                                        given(options->place));
        if (!url) {
            std::cerr << "no link: these parts form no URL\n";
            return Exit::No;
        }
        std::cout << *url << "\n";
        return Exit::Done;
    };
}
