#include "model/WidgetKind.h"

#include "model/Configuration.h"

namespace larkspin {

namespace {

// The one table of the kinds' names.
struct KindNames {
    WidgetKind kind;
    std::string_view shortName;
    std::string (*wholeName)();
};

constexpr KindNames names[] = {{WidgetKind::today, "today", config::todayKind},
                               {WidgetKind::comingUp, "comingUp", config::comingUpKind},
                               {WidgetKind::actions, "actions", config::actionsKind}};

constexpr WidgetKind kinds[] = {WidgetKind::today, WidgetKind::comingUp, WidgetKind::actions};

const KindNames& namesOf(WidgetKind kind) {
    for (const KindNames& named : names)
        if (named.kind == kind) return named;
    return names[0]; // not reached: every kind has its row
}

} // namespace

std::span<const WidgetKind> widgetKinds() {
    return kinds;
}

std::string_view shortName(WidgetKind kind) {
    return namesOf(kind).shortName;
}

std::string kindString(WidgetKind kind) {
    return namesOf(kind).wholeName();
}

std::optional<WidgetKind> parseWidgetKind(std::string_view name) {
    for (const KindNames& named : names)
        if (name == named.shortName || name == named.wholeName()) return named.kind;
    return std::nullopt;
}

} // namespace larkspin
