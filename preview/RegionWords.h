#pragma once
#include "platform/ui/render/HitRegion.h"
#include "preview/WidgetTexts.h"
#include "timeline/LarkspinEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace preview {

// What a tap region does, in the words a screen reader says for the page's control over it.
struct RegionWords {
    std::string label;   // "Complete Pay the rent", "Open Design review", "New Meeting"
    std::string subject; // the reminder's or meeting's title it acts on; empty when none
    // For a tick: whether the tick lingers (the control is pressed), and the label it has once
    // the tap is done, so that the page can answer a tap before the new picture comes.
    std::optional<bool> pressed;
    std::string labelAfterTap;
};

// The words of a region of the entry's picture; `fallback` names it when the entry tells nothing
// (a reminder or meeting no longer in the snapshot, or an entry of no known kind).
RegionWords regionWords(const platform::ui::HitRegion& region, const larkspin::LarkspinEntry* entry,
                        std::string fallback);

// The picture's one text alternative: what it shows in reading order, a ticked reminder said
// to be completed.
std::string pictureDescription(const std::vector<WidgetText>& texts);

} // namespace preview
