#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace larkspin {

// The extension's widgets. Each has a short name, the last part of its kind ("today"), and the
// whole kind string the host knows it by (config::todayKind()).
enum class WidgetKind { today, comingUp, actions };

// Every kind, in the order hints and suggestions list them.
std::span<const WidgetKind> widgetKinds();
// "today", "comingUp", "actions".
std::string_view shortName(WidgetKind kind);
// The whole kind string, with the bundle prefix the build was configured with.
std::string kindString(WidgetKind kind);
// The kind for a name as people type it: the short name or the whole kind string, exactly. None
// for anything else.
std::optional<WidgetKind> parseWidgetKind(std::string_view name);

} // namespace larkspin
