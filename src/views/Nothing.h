#pragma once
#include "platform/ui/tree/View.h"

#include <string>

namespace larkspin {

// The empty-state caption: centred in all the room its parent leaves it, on as many lines as it
// needs.
struct Nothing {
    std::string words; // shown as given

    platform::ui::View body() const;
};

} // namespace larkspin
