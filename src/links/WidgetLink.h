#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace larkspin {

// The deep link into the host app for a tap: scheme://widget/ACTION?place=P&event=E&key=K, with
// "place" left out when absent or "today" and "event" when absent; "key" is always there. Every
// "+" in the query is encoded as %2B. None when the parts form no URL.
std::optional<std::string> widgetLink(std::string_view action, std::string_view key,
                                      std::optional<std::string_view> event = std::nullopt,
                                      std::optional<std::string_view> place = std::nullopt);

} // namespace larkspin
