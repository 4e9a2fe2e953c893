#pragma once
#include "platform/host/TapTarget.h"
#include "platform/host/WidgetFamily.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/tree/Node.h"

namespace platform {

// What the screen asks of whoever lays widgets out: the size each family takes, and what a tap
// at a point of laid-out content hits. The host declares it and the renderer implements it, so
// that the host routes taps without linking the fonts and drawing libraries.
class WidgetLayouter {
public:
    virtual ~WidgetLayouter() = default;

    // The size of a widget of the family on the screen, in points.
    virtual ui::Size sizeOf(WidgetFamily family) const = 0;
    // What a tap at `point` (in widget points) hits on `content` laid out in `environment`:
    // nothing, a link's URL or a button's intent.
    virtual TapTarget targetAt(const ui::NodePtr& content, const EnvironmentValues& environment,
                               ui::Point point) const = 0;
};

} // namespace platform
