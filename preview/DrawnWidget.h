#pragma once
#include "platform/host/TapTarget.h"
#include "platform/host/WidgetFamily.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/render/HitRegion.h"
#include "platform/ui/tree/Node.h"
#include "preview/WidgetTexts.h"

#include <memory>
#include <string>
#include <vector>

namespace serve {

// One entry of a placed widget as the page shows it: the picture, where it takes taps (in
// widget points) and what it says.
struct DrawnWidget {
    platform::ui::Size size; // in points
    double scale = 2;        // pixels per point of the PNG
    std::string png;
    std::vector<platform::ui::HitRegion> regions; // as drawn: back to front
    std::vector<WidgetText> texts;

    // The memory the picture holds, roughly: what a cache of pictures counts.
    std::size_t bytes() const;
};

// What a tap at a point hits among a widget's regions, as the desktop routes it.
platform::TapTarget targetAt(const std::vector<platform::ui::HitRegion>& regions,
                             platform::ui::Point point);

// The locale the preview's texts are shaped for; set once, before the first picture is drawn.
void drawForLocale(std::string locale);

// The size of a widget of that family on the desktop, in points.
platform::ui::Size familySize(platform::WidgetFamily family);

// Where a widget's content takes taps at its family's size, from its layout alone.
std::vector<platform::ui::HitRegion> widgetRegions(const platform::ui::NodePtr& content,
                                                   const platform::EnvironmentValues& environment);

// Lays out and draws a widget's content at its family's size in the colour scheme and layout
// direction, as the host draws it on the desktop. Safe to call from several threads (they take
// turns).
std::shared_ptr<const DrawnWidget> drawWidget(const platform::ui::NodePtr& content,
                                              const platform::EnvironmentValues& environment);

// The same without the picture (`png` empty): its regions and texts from the layout alone, for
// the page, which takes its pictures elsewhere.
std::shared_ptr<const DrawnWidget> describeWidget(const platform::ui::NodePtr& content,
                                                  const platform::EnvironmentValues& environment);

} // namespace serve
