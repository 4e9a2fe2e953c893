#pragma once
#include "platform/host/HostedEntry.h"
#include "platform/host/TapTarget.h"
#include "platform/host/WidgetHost.h"
#include "platform/host/WidgetLayouter.h"
#include "platform/ui/layout/Geometry.h"

namespace platform {

// The screen the placed widgets sit on: each at its family's size, laid out and hit-tested by
// the layouter, a tap on one handed to the host as what it hit. Safe to call from several
// threads as far as the host and the layouter are.
class Screen {
public:
    // Both outlive the screen.
    Screen(WidgetHost& host, const WidgetLayouter& layouter) : host_(host), layouter_(layouter) {}

    ui::Size sizeOf(WidgetFamily family) const { return layouter_.sizeOf(family); }

    struct Tap {
        enum class Result {
            routed,      // the target (maybe none) went to the host; `outcome` says what it did
            outside,     // the point lies outside the widget
            nothingDrawn // the widget's content for that entry is empty
        };
        Result result = Result::routed;
        TapTarget target;
        TapOutcome outcome = TapOutcome::nothing;
    };

    // A tap at `point`, in the widget's points, on the placed widget while it shows `entry`.
    Tap tap(const PlacedWidget& widget, const HostedEntry& entry, ui::Point point);

private:
    WidgetHost& host_;
    const WidgetLayouter& layouter_;
};

} // namespace platform
