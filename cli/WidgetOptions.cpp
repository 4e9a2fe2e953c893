/*
 * Registers KIND and --place on a CLI11 subcommand, then checks the parsed values: the kind must
 * name a widget, and --place is accepted only with Today. The suggestion lists come from the
 * model's widget kinds and their short names.
 */
#include "cli/WidgetOptions.h"

#include "cli/Say.h"
#include "cli/Suggestion.h"

// CLI11 writes into options while it parses, so options must outlive the parse.
void addWidgetOptions(CLI::App& sub, WidgetOptions& options, bool kindRequired) {
    sub.add_option("KIND", options.kind, "today, comingUp, actions, or the whole kind")
        ->type_name("today|comingUp|actions")
        ->required(kindRequired);
    sub.add_option("--place", options.place, "The Today widget's configured list id")
        ->type_name("LIST-ID");
}

std::optional<larkspin::WidgetKind> checkWidgetOptions(std::string_view command,
                                                       const WidgetOptions& options) {
    auto kind = larkspin::parseWidgetKind(options.kind);
    if (!kind) {
        // The hint names the closest kind, e.g. "did you mean 'today'?" for "tday"; otherwise it
        // lists every kind.
        usageError(
            command, "unknown widget kind " + inQuotes(options.kind),
            didYouMean(options.kind, widgetKindNames(), "KIND is one of " + widgetKindChoices()));
        return std::nullopt;
    }
    if (options.place && *kind != larkspin::WidgetKind::today) {
        // The hint repeats the command with today as the kind and keeps the given list id.
        usageError(command, "--place is for the today widget only, not " + options.kind,
                   "larkspin-widgets " + std::string(command) + " today --place " + *options.place);
        return std::nullopt;
    }
    return kind;
}

std::vector<std::string> widgetKindNames() {
    std::vector<std::string> names;
    for (larkspin::WidgetKind kind : larkspin::widgetKinds())
        names.emplace_back(larkspin::shortName(kind));
    return names;
}

std::string widgetKindChoices() {
    std::string choices;
    for (const std::string& name : widgetKindNames())
        choices += (choices.empty() ? "" : ", ") + name;
    return choices;
}
