#include "cli/Command.h"
#include "cli/Say.h"
#include "cli/Suggestion.h"

#include "links/WidgetLink.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct LinkOptions {
    std::string action;
    std::string key;
    std::optional<std::string> event;
    std::optional<std::string> place;
};

// The actions the widgets' links use: Today's list, Coming Up's meeting and calendar, and the
// three quick actions.
const std::vector<std::string>& widgetActions() {
    static const std::vector<std::string> actions = {"reminders", "event", "meetings",
                                                     "meeting",   "note",  "ramble"};
    return actions;
}

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : std::string(separator)) + word;
    return text;
}

// The link of any action is formed, as the link function forms it, but one no widget opens is
// most likely a slip: said on stderr, leaving the answer as it is.
void warnOfUnusedAction(const std::string& action) {
    const auto& actions = widgetActions();
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) return;
    warning("link", "no widget opens " + inQuotes(action) + "; " +
                        didYouMean(action, actions, "the widgets open " + joined(actions, ", ")));
}

std::optional<std::string_view> given(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

} // namespace

// The deep link a tap opens; nothing on stdout and exit 1 when the parts form no URL.
std::function<Exit(Context&)> setupLink(CLI::App& sub) {
    auto options = std::make_shared<LinkOptions>();
    sub.add_option("ACTION", options->action, "What the app opens (see below)")
        ->type_name(joined(widgetActions(), "|"))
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
        warnOfUnusedAction(options->action);
        std::cout << *url << "\n";
        return Exit::Done;
    };
}
