#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The widgets a command can name: by the kind's suffix (today, comingUp, actions) or by the
// whole kind string.
enum class WidgetKind { Today, ComingUp, Actions };

std::optional<WidgetKind> parseWidgetKind(std::string_view text);
std::string kindString(WidgetKind kind);
// "today, comingUp, actions", for hints.
std::string widgetKindChoices();
// today, comingUp, actions, for suggestions.
std::vector<std::string> widgetKindNames();
