#pragma once
#include "platform/host/WidgetConfiguration.h"
#include "platform/ui/tree/Environment.h"

// A widget as the gallery shows it, for `gallery` and for the preview page alike: the members
// "kind", "name", "description" and "families" (["systemSmall", ...]) of its object.
template <class Writer>
void writeGalleryMembers(Writer& w, const platform::WidgetConfiguration& widget) {
    w.member("kind", widget.kind);
    w.member("name", widget.displayName);
    w.member("description", widget.descriptionText);
    w.array("families", [&] {
        for (platform::WidgetFamily family : widget.families)
            w.value(platform::ui::name(family));
    });
}
