#pragma once
#include "platform/ui/render/Palette.h"
#include "platform/ui/tree/Environment.h"

#include <optional>

namespace platform::ui {

// The colours a widget is drawn in under one rendering mode, as the desktop tints it:
// - full colour: as the views give them;
// - accented: views marked accentable in the accent colour, all others in one default tint, each
//   keeping its own opacity (ink at least half); the host's backdrop, tinted by the accent,
//   replaces the widget's. The accent is deepened (or lightened) as far as it takes to read on that
//   backdrop;
// - vibrant: each colour's luminance only (a grey of the same relative luminance, so any two
//   colours keep their contrast), over the host's neutral material instead of the widget's
//   background.
class ModeTint {
public:
    ModeTint(WidgetRenderingMode mode, const Palette& palette);

    WidgetRenderingMode mode() const { return mode_; }
    // `ink`: a text, symbol or outline, as opposed to a fill. In accented mode ink keeps at least
    // half its strength, so secondary text stays legible in one tint on the tinted backdrop.
    RGBA apply(RGBA color, bool accentable, bool ink = false) const;
    // A part drawn on a solid shape of its own view (a pill's words, a filled box's check mark).
    // In one tint it would vanish into the shape, so in accented mode it takes the colour `behind`
    // the widget's content instead, cut out of the shape; elsewhere it is tinted as any other.
    RGBA applyOnSolid(RGBA color, bool accentable, RGBA behind) const;
    // What fills the widget's shape: its own background when the host shows it, else the
    // host's backdrop for the mode (none in full colour).
    std::optional<RGBA> backdrop(RGBA own, bool showsOwn) const;

private:
    WidgetRenderingMode mode_;
    RGBA accent_, defaultTint_, accentedBackdrop_, material_;
};

// The sRGB grey whose relative luminance is that of `color`, at the colour's opacity.
RGBA greyOfSameLuminance(RGBA color);

} // namespace platform::ui
