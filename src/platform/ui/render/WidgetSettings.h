#pragma once
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/render/Palette.h"
#include "platform/ui/tree/Environment.h"

namespace platform::ui {

// What the host decides about the widget's container. The sizes are those measured on recent
// macOS desktops; the platform publishes none, so they are settings.
struct WidgetSettings {
    Size small{164, 164};
    Size medium{344, 164};
    Size large{344, 344};
    double contentMargin = 12; // content sits this far inside every edge
    double cornerRadius = 22;  // continuous corners
    RGBA accentLight{0, 0.478, 1, 1};
    RGBA accentDark{0.039, 0.518, 1, 1};

    Size sizeOf(WidgetFamily family) const {
        switch (family) {
        case WidgetFamily::systemSmall:
            return small;
        case WidgetFamily::systemMedium:
            return medium;
        case WidgetFamily::systemLarge:
            return large;
        }
        return small;
    }
};

} // namespace platform::ui
