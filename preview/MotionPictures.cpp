#include "preview/MotionPictures.h"

#include "platform/ui/render/ContactSheet.h"
#include "platform/ui/render/TransitionCurve.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

namespace serve {

namespace ui = platform::ui;

MotionPictures::Picture MotionPictures::find(const Key& key) const {
    std::lock_guard lock(mutex_);
    auto found = pictures_.find(key);
    return found == pictures_.end() ? nullptr : found->second;
}

MotionPictures::Picture MotionPictures::drawAlone(const ui::NodePtr& content,
                                                  const ui::Environment& environment) const {
    return std::make_shared<const ui::WidgetPicture>(renderer().render(content, environment));
}

MotionPictures::Picture MotionPictures::draw(const Key& key, const ui::NodePtr& content,
                                             const ui::Environment& environment) {
    Picture picture = drawAlone(content, environment);
    std::lock_guard lock(mutex_);
    if (pictures_.emplace(key, picture).second) order_.push_back(key);
    while (order_.size() > kept) {
        pictures_.erase(order_.front());
        order_.pop_front();
    }
    return picture;
}

void MotionPictures::keepOnlyLatest() {
    std::lock_guard lock(mutex_);
    std::set<std::tuple<platform::WidgetId, ui::ColorScheme, ui::WidgetRenderingMode>> seen;
    std::deque<Key> latest;
    for (auto key = order_.rbegin(); key != order_.rend(); ++key) {
        if (seen.insert({key->widget, key->scheme, key->mode}).second)
            latest.push_front(*key);
        else
            pictures_.erase(*key);
    }
    order_ = std::move(latest);
}

std::string MotionPictures::png(const Picture& picture) const {
    return renderer().png(*picture, scale);
}

std::string MotionPictures::strip(const Picture& from, const Picture& to, int frames,
                                  double pixelsPerPoint) const {
    ui::EntryTransition transition = renderer().transition(*from, *to);
    const ui::TransitionCurve curve;
    ui::DisplayList strip;
    strip.size = {to->size.width, to->size.height * frames};
    for (int i = 0; i < frames; ++i) {
        ui::DisplayList frame = ui::translated(
            transition.at(curve.progress(curve.frameTime(i, frames))), 0, to->size.height * i);
        std::move(frame.items.begin(), frame.items.end(), std::back_inserter(strip.items));
    }
    return renderer().png(strip, pixelsPerPoint);
}

} // namespace serve
