#pragma once
#include "platform/ui/tree/View.h"
#include "timeline/LarkspinEntry.h"
#include "views/QuickAction.h"

#include <functional>

namespace larkspin {

// Makes a label open the host app on an action: a link with the entry's key, or the bare label
// when no link can be formed.
struct QuickActionButton {
    QuickAction action;
    const LarkspinEntry& entry;
    std::function<platform::ui::View()> label;

    platform::ui::View body() const;
};

} // namespace larkspin
