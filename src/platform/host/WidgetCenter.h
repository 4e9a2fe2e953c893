#pragma once
#include <string_view>

namespace platform {

// Asks the host to drop timelines and ask their providers again.
class WidgetCenter {
public:
    virtual ~WidgetCenter() = default;
    virtual void reloadTimelines(std::string_view kind) = 0; // every placed widget of that kind
    virtual void reloadAllTimelines() = 0;
};

} // namespace platform
