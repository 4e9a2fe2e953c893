#include "platform/host/Screen.h"

namespace platform {

Screen::Tap Screen::tap(const PlacedWidget& widget, const HostedEntry& entry, ui::Point point) {
    Tap tap;
    const ui::Size size = sizeOf(widget.family);
    if (!(point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height)) {
        tap.result = Tap::Result::outside;
        return tap;
    }
    // Where a widget takes taps comes from its layout alone, the same in every colour scheme:
    // nothing is drawn to find it.
    const EnvironmentValues environment = host_.environment(widget.family, ColorScheme::light);
    WidgetContent content = host_.content(widget.kind, entry, environment);
    if (content.isEmpty()) {
        tap.result = Tap::Result::nothingDrawn;
        return tap;
    }
    tap.target = layouter_.targetAt(content.node(), environment, point);
    tap.outcome = host_.tap(tap.target);
    return tap;
}

} // namespace platform
