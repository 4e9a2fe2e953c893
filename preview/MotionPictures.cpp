/*
 * Draws widget content into pictures through the renderer and keeps them by key in pictures_. It
 * turns pictures into PNGs at the member scale. It also stacks the frames of a transition between
 * two pictures into one tall strip. keepOnlyLatest prunes older pictures, keeping one per widget,
 * scheme and mode.
 */
#include "preview/MotionPictures.h"

#include "platform/ui/render/ContactSheet.h"
#include "platform/ui/render/TransitionCurve.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

namespace preview {

namespace ui = platform::ui;

MotionPictures::Picture MotionPictures::find(const Key& key) const {
    return pictures_.find(key).value_or(nullptr);
}

// Draws content without storing it, unlike draw.
MotionPictures::Picture MotionPictures::drawAlone(const ui::NodePtr& content,
                                                  const ui::Environment& environment) const {
    return std::make_shared<const ui::WidgetPicture>(renderer().render(content, environment));
}

MotionPictures::Picture MotionPictures::draw(const Key& key, const ui::NodePtr& content,
                                             const ui::Environment& environment) {
    Picture picture = drawAlone(content, environment);
    pictures_.keep(key, picture);
    return picture;
}

void MotionPictures::keepOnlyLatest() {
    // The keys run from the first kept to the last: the last of each widget, scheme and mode
    // is the latest.
    const std::vector<Key> keys = pictures_.keys();
    std::set<std::tuple<platform::WidgetId, ui::ColorScheme, ui::WidgetRenderingMode>> seen;
    std::set<Key> older; // a picture kept meanwhile is not among them
    // Walking backwards reaches the latest key of each widget, scheme and mode first. With keys
    // A1, B1, A2, the key A2 claims A, and A1 is then marked older.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        if (!seen.insert({key->widget, key->scheme, key->mode}).second) older.insert(*key);
    pictures_.dropIf([&](const Key& key) { return older.contains(key); });
}

std::string MotionPictures::png(const Picture& picture) const {
    return renderer().png(*picture, scale);
}

std::string MotionPictures::strip(const Picture& from, const Picture& to, int frames,
                                  double pixelsPerPoint) const {
    ui::EntryTransition transition = renderer().transition(*from, *to);
    const ui::TransitionCurve curve;
    ui::DisplayList strip;
    // The strip is one picture wide and frames pictures tall: with 4 frames of height 50 it is 200
    // points tall.
    strip.size = {to->size.width, to->size.height * frames};
    for (int i = 0; i < frames; ++i) {
        // Frame i is shifted down by i picture heights, so with height 50 the frames start at y 0,
        // 50, 100 and 150.
        ui::DisplayList frame = ui::translated(
            transition.at(curve.progress(curve.frameTime(i, frames))), 0, to->size.height * i);
        std::move(frame.items.begin(), frame.items.end(), std::back_inserter(strip.items));
    }
    // The strip is rendered at the pixelsPerPoint passed in, not at the member scale.
    return renderer().png(strip, pixelsPerPoint);
}

} // namespace preview
