#pragma once
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/tree/Modifier.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// A view that drew something, named so that the same view can be found in another entry's
// picture: its key is the path from the root, each step the child's position and view name, or
// the item id for a ForEach child (so identified views keep their key when they move).
struct PaintedView {
    std::string key;
    int parent = -1; // index in `views`, -1 for the root
    std::optional<Transition> transition;
    Rect frame; // widget points
};

// A picture's drawing steps together with the view that made each one.
struct KeyedPaint {
    DisplayList list;
    std::vector<PaintedView> views;
    std::vector<int> viewOfItem; // one per item of `list`
};

} // namespace platform::ui
