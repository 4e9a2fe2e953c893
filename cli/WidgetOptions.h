#pragma once
#include "model/WidgetKind.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The widget a command is about, as `timeline`, `entry` and `render` take it: KIND, and the
// Today widget's configured list.
struct WidgetOptions {
    std::string kind;
    std::optional<std::string> place; // --place LIST-ID
};

// Adds KIND (a positional argument) and --place to the command.
void addWidgetOptions(CLI::App& sub, WidgetOptions& options, bool kindRequired = true);

// The kind KIND names; none after saying the usage error: a kind that names no widget (with the
// closest one), or --place given for a widget other than Today.
std::optional<larkspin::WidgetKind> checkWidgetOptions(std::string_view command,
                                                       const WidgetOptions& options);

// "today, comingUp, actions", for hints.
std::string widgetKindChoices();
// today, comingUp, actions, for suggestions.
std::vector<std::string> widgetKindNames();
