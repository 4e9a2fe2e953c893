/*
 * Maps WidgetKind to and from text. The table pairs each kind with its short suffix, and the full
 * kind string comes from the configuration.
 */
#include "cli/WidgetKinds.h"

#include "model/Configuration.h"

namespace {

struct Named {
    WidgetKind kind;
    std::string_view suffix;
};

// widgetKindChoices repeats these suffixes by hand, so it has to change along with this table.
constexpr Named kinds[] = {{WidgetKind::Today, "today"},
                           {WidgetKind::ComingUp, "comingUp"},
                           {WidgetKind::Actions, "actions"}};

} // namespace

std::string kindString(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::Today:
        return larkspin::config::todayKind();
    case WidgetKind::ComingUp:
        return larkspin::config::comingUpKind();
    case WidgetKind::Actions:
        return larkspin::config::actionsKind();
    }
    // Reached only for a value outside the three enumerators, and gives an empty string.
    return {};
}

std::optional<WidgetKind> parseWidgetKind(std::string_view text) {
    for (const Named& named : kinds) {
        // Either form matches, e.g. "today" or the configured full Today kind string; the
        // comparison is case-sensitive.
        if (text == named.suffix || text == kindString(named.kind)) return named.kind;
    }
    return std::nullopt;
}

std::string widgetKindChoices() {
    return "today, comingUp, actions";
}

std::vector<std::string> widgetKindNames() {
    std::vector<std::string> names;
    for (const Named& named : kinds)
        names.emplace_back(named.suffix);
    return names;
}
