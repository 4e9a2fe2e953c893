#pragma once
#include "platform/ui/tree/Node.h"

#include <string>
#include <vector>

namespace preview {

// One text a widget shows, in reading order, for the page's screen-reader description.
struct WidgetText {
    std::string text;
    bool struck = false; // a thin line is drawn across it (a ticked reminder)
};

// The texts of a view tree in reading order: backgrounds, then the element and its children,
// then overlays, as they are stacked on screen.
std::vector<WidgetText> widgetTexts(const platform::ui::Node& root);

} // namespace preview
