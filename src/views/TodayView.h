#pragma once
#include "model/WidgetSnapshot.h"
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/View.h"
#include "timeline/LarkspinEntry.h"

#include <cstddef>
#include <vector>

namespace larkspin {

// The Today widget's content for one entry: a heading with the shown list's name (or today's
// word) and the count, then the first rows with their tick buttons, or the empty-state caption.
struct TodayView {
    const LarkspinEntry& entry;

    // The family and colour scheme come from the host's environment.
    platform::ui::View body(const platform::ui::Environment& environment) const;

    // How many rows fit the family: 3 at small and medium, 8 otherwise.
    static std::size_t rowsShown(platform::ui::WidgetFamily family);

private:
    // What follows the heading: the row stack and a spacer, or the empty state.
    std::vector<platform::ui::View> list(const std::vector<const WidgetReminder*>& rows,
                                         const platform::ui::Environment& environment) const;
};

} // namespace larkspin
