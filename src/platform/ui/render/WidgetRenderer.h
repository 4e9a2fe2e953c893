#pragma once
#include "platform/host/WidgetLayouter.h"
#include "platform/ui/layout/LayoutBox.h"
#include "platform/ui/layout/LayoutEngine.h"
#include "platform/ui/render/CairoPlayer.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/EntryTransition.h"
#include "platform/ui/render/HitRegion.h"
#include "platform/ui/render/KeyedPaint.h"
#include "platform/ui/render/PangoTextMeasurer.h"
#include "platform/ui/render/TextAudit.h"
#include "platform/ui/render/WidgetSettings.h"
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/Node.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

// One widget drawn: its size, the drawing steps, the places that take taps, and the layout of
// its content (in content coordinates: add the margin for widget points).
struct WidgetPicture {
    Size size;
    DisplayList displayList;
    std::vector<HitRegion> hitRegions;
    LayoutBox layout;
    NodePtr content;
    Environment environment;
};

// Draws widget content as the host does: the family's size with continuous rounded corners, the
// container background over the whole widget, the content laid out inside the margins. As the
// host's layouter it sizes the widgets on the screen and tells what a tap hits.
class WidgetRenderer final : public WidgetLayouter {
public:
    // `locale` picks the fonts' Han shapes and the language texts are shaped in.
    explicit WidgetRenderer(WidgetSettings settings = {}, std::string_view locale = {});

    WidgetPicture render(NodePtr content, const Environment& environment) const;
    // The places that take taps, from the layout alone: nothing is painted.
    std::vector<HitRegion> regions(const NodePtr& content, const Environment& environment) const;

    // WidgetLayouter
    Size sizeOf(WidgetFamily family) const override { return settings_.sizeOf(family); }
    TapTarget targetAt(const NodePtr& content, const Environment& environment,
                       Point point) const override;

    // The picture as PNG bytes at 1 or 2 pixels per point, or as an SVG document.
    std::string png(const WidgetPicture& picture, double scale = 2) const;
    std::string svg(const WidgetPicture& picture) const;
    // The same for a picture given as its drawing steps alone (a moment of a transition).
    std::string png(const DisplayList& list, double scale = 2) const;
    std::string svg(const DisplayList& list) const;
    Raster raster(const DisplayList& list, double scale = 2) const;
    void drawOffscreen(const DisplayList& list, double scale = 2) const;
    // An animated WebP of the frames, each shown for its duration in milliseconds.
    std::string webp(const std::vector<std::pair<DisplayList, int>>& frames,
                     double scale = 2) const;
    // The picture's steps again, each told which view drew it, for matching two entries.
    KeyedPaint keyed(const WidgetPicture& picture) const;
    // The move from one entry's picture to the next (both of the same widget and size).
    EntryTransition transition(const WidgetPicture& from, const WidgetPicture& to) const;
    // Draws the picture into a scratch image only (for measuring the cost of drawing).
    void drawOffscreen(const WidgetPicture& picture, double scale = 2) const;
    // The picture's pixels, for checks of what was drawn.
    Raster raster(const WidgetPicture& picture, double scale = 2) const;

    // The picture's texts that were truncated, clipped or miss glyphs.
    std::vector<AuditedText> auditTexts(const WidgetPicture& picture) const;

    // Drops the texts kept from earlier pictures (they are kept so that the pictures of one
    // entry set each text once; the measurer bounds how many).
    void forgetTexts() const;

    const WidgetSettings& settings() const { return settings_; }
    const PangoTextMeasurer& measurer() const { return measurer_; }

private:
    WidgetSettings settings_;
    PangoTextMeasurer measurer_;
    mutable std::mutex mutex_; // one Pango context: one picture at a time
};

// The drawing steps for laid-out content; exposed for tests of the drawing rules.
DisplayList paint(const Node& content, const LayoutBox& layout, const Palette& palette, Size widget,
                  const WidgetSettings& settings, const Environment& environment = {});
KeyedPaint paintKeyed(const Node& content, const LayoutBox& layout, const Palette& palette,
                      Size widget, const WidgetSettings& settings, const Environment& environment);
std::vector<HitRegion> hitRegions(const Node& content, const LayoutBox& layout, Size widget,
                                  double margin);

} // namespace platform::ui
