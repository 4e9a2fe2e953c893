#include "links/WidgetLink.h"

#include "model/Configuration.h"
#include "model/WidgetSnapshot.h"
#include "platform/foundation/net/UrlComponents.h"

namespace larkspin {

namespace {

std::string replacingPlus(std::string_view query) {
    std::string replaced;
    replaced.reserve(query.size());
    for (char c : query) {
        if (c == '+') {
            replaced += "%2B";
        } else {
            replaced += c;
        }
    }
    return replaced;
}

} // namespace

std::optional<std::string> widgetLink(std::string_view action, std::string_view key,
                                      std::optional<std::string_view> event,
                                      std::optional<std::string_view> place) {
    platform::UrlComponents components;
    components.scheme = std::string(config::urlScheme);
    components.host = "widget";
    components.path = "/" + std::string(action);
    std::vector<platform::QueryItem> items;
    if (place && *place != WidgetPlace::todayId) items.push_back({"place", std::string(*place)});
    if (event) items.push_back({"event", std::string(*event)});
    items.push_back({"key", std::string(key)});
    components.setQueryItems(items);
    // The query encoding leaves "+" as it is, which the host app would read as a space.
    if (const auto& query = components.percentEncodedQuery())
        components.setPercentEncodedQuery(replacingPlus(*query));
    return components.url();
}

} // namespace larkspin
