#pragma once
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/View.h"
#include "timeline/LarkspinEntry.h"

#include <string>
#include <string_view>

namespace larkspin {

// What each widget's configuration builds for one entry: the content view in the container
// background, and for Today the widget-wide tap target.
platform::ui::View todayContent(const LarkspinEntry& entry,
                                const platform::ui::Environment& environment);
platform::ui::View comingUpContent(const LarkspinEntry& entry,
                                   const platform::ui::Environment& environment);
platform::ui::View quickActionsContent(const LarkspinEntry& entry,
                                       const platform::ui::Environment& environment);

// The content of the widget of `kind` for an entry, as its configuration builds it; an empty
// view for a kind the bundle does not offer.
platform::ui::View widgetContent(std::string_view kind, const LarkspinEntry& entry,
                                 const platform::ui::Environment& environment);

} // namespace larkspin
