#pragma once
#include "platform/host/TapTarget.h"
#include "platform/host/WidgetFamily.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/tree/Node.h"
#include "serve/WidgetTexts.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace serve {

// One place in a drawn widget that takes taps, in widget points.
struct TapRegion {
    platform::ui::Rect frame;
    platform::TapTarget target;
    std::string kind;  // "widget" (the widget URL), "link" or "intent"
    std::string label; // what it says, for the page's buttons
};

// One entry of a widget as the page shows it: the picture, where it takes taps and what it says.
struct WidgetPicture {
    platform::ui::Size size; // in points
    double scale = 2;        // pixels per point of the PNG
    std::string png;
    std::vector<TapRegion> regions; // back to front
    std::vector<WidgetText> texts;

    // What a tap at a point hits: the front-most region there, or nothing.
    platform::TapTarget targetAt(platform::ui::Point point) const;
};

// The size of a widget of that family on the desktop, in points.
platform::ui::Size familySize(platform::WidgetFamily family);

// Lays out and draws a widget's content at its family's size in the colour scheme.
std::shared_ptr<const WidgetPicture> drawWidget(const platform::ui::Node& content,
                                                platform::WidgetFamily family,
                                                platform::ColorScheme scheme);

} // namespace serve
