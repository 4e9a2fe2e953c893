#include "views/QuickActionButton.h"

#include "links/WidgetLink.h"

namespace larkspin {

using namespace platform::ui;

View QuickActionButton::body() const {
    View shown = label();
    if (std::optional<std::string> url = widgetLink(rawValue(action), entry.key))
        shown = Link(std::move(*url), std::move(shown));
    return std::move(shown).component("QuickActionButton");
}

} // namespace larkspin
