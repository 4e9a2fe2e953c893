#pragma once
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/View.h"
#include "timeline/LarkspinEntry.h"

namespace larkspin {

// The Quick Actions widget's content: New Meeting, New Note and Ramble, as full-width rows at the
// small family and as side-by-side tiles otherwise. Only the buttons open anything.
struct QuickActionsView {
    const LarkspinEntry& entry;

    // The family comes from the host's environment.
    platform::ui::View body(const platform::ui::Environment& environment) const;

private:
    platform::ui::View rows() const;
    platform::ui::View tiles() const;
};

} // namespace larkspin
