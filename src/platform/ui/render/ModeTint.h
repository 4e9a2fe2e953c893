#pragma once
#include "platform/ui/render/Palette.h"
#include "platform/ui/tree/Environment.h"

#include <optional>

namespace platform::ui {

// The colours a widget is drawn in under one rendering mode, as the desktop tints it:
// - full colour: as the views give them;
// - accented: views marked accentable in the accent colour, all others in one default tint, each
//   keeping its own opacity; the host's backdrop, tinted by the accent, replaces the widget's;
// - vibrant: each colour's luminance only (grey at its own opacity), over the host's neutral
//   material instead of the widget's background.
class ModeTint {
public:
    ModeTint(WidgetRenderingMode mode, const Palette& palette);

    WidgetRenderingMode mode() const { return mode_; }
    RGBA apply(RGBA color, bool accentable) const;
    // What fills the widget's shape: its own background when the host shows it, else the
    // host's backdrop for the mode (none in full colour).
    std::optional<RGBA> backdrop(RGBA own, bool showsOwn) const;

private:
    WidgetRenderingMode mode_;
    RGBA accent_, defaultTint_, accentedBackdrop_, material_;
};

// Relative luminance of an sRGB colour (Rec. 709 weights on the encoded values: close enough for
// a monochrome look, and what the tests check against).
double luminance(RGBA color);

} // namespace platform::ui
