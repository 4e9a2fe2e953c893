#pragma once
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/View.h"
#include "timeline/LarkspinEntry.h"

#include <cstddef>
#include <string>

namespace larkspin {

// The Coming Up widget's content for one entry: at the small family the first coming meeting,
// the whole widget one tap target; at the others a list of meetings, each row its own link.
struct ComingUpView {
    const LarkspinEntry& entry;

    // The family comes from the host's environment.
    platform::ui::View body(const platform::ui::Environment& environment) const;

    // How many rows the list layout shows: 3 at medium, 7 otherwise.
    static std::size_t rowsShown(platform::ui::WidgetFamily family);

private:
    // The empty-state caption of this widget (not the entry's own, which is the reminders').
    std::string nothing() const;
    std::string title() const;
    platform::ui::View compact() const;
    platform::ui::View list(platform::ui::WidgetFamily family) const;
};

} // namespace larkspin
