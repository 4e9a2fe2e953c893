#include "model/WidgetSnapshot.h"

namespace larkspin {

std::optional<Text> WidgetSnapshot::word(Text key) const {
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        if (it->first == key) return it->second;
    return std::nullopt;
}

} // namespace larkspin
