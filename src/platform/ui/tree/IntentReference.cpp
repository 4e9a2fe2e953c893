#include "platform/ui/tree/IntentReference.h"

namespace platform::ui {

const std::string& IntentReference::parameter(std::string_view wanted) const {
    static const std::string none;
    for (auto& [key, value] : parameters)
        if (key == wanted) return value;
    return none;
}

} // namespace platform::ui
