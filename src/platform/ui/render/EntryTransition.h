#pragma once
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/KeyedPaint.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform::ui {

// The move from one entry's picture to the next, as the host animates it; it knows nothing of
// what the views show, only their keys, frames and transitions:
// - a drawing step made by the same view in both pictures (the same key: ForEach ids, else the
//   position in the tree) moves and resizes from its old frame to its new one and blends its
//   colour and opacity; when what it draws changed (another text, symbol or shape), the old
//   and the new cross-fade on the way;
// - a view that only the new picture has joins with its transition, and one that only the old
//   picture has leaves with it: opacity, or opacity with a scale about the view's centre from the
//   transition's factor; a view without a transition of its own fades;
// - leaving views stay where they were in the drawing order, under what was drawn after them;
// - a text that moves never crosses a leaving or joining view while both are readable: the
//   leaving view is faded out before the moving text reaches it (at most 35 % opaque by then),
//   and the joining view fades in only once the moving texts have passed it; a step whose
//   drawing changed fades its old drawing out in the first half and the new in the second.
// Progress 0 is the old picture exactly and 1 the new one; in between it is linear in progress
// (the curve over time is TransitionCurve's).
class EntryTransition {
public:
    EntryTransition(KeyedPaint from, KeyedPaint to);

    DisplayList at(double progress) const;

private:
    // Every step of one joining or leaving view, drawn as one layer.
    struct Layer {
        bool joining = true;
        Transition transition;
        Point anchor;
        Rect bounds;
        int items = 0;
        // The stretch of progress over which it fades: a leaving view is gone by `until`, a
        // joining one starts at `from`, so that no moving text crosses it while both read.
        double from = 0, until = 1;
    };

    double presence(const Layer& layer, double progress) const;
    void keepClearOfMovingTexts(Layer& layer) const;

    int layerFor(const KeyedPaint& side, int item, bool joining,
                 const std::unordered_set<std::string_view>& otherViews);
    void addLayered(DisplayList& out, const DisplayItem& item, int layer, double progress,
                    int& open) const;

    KeyedPaint from_, to_;
    std::vector<int> matchOfTo_;   // per step of the new picture: its old step, or -1
    std::vector<int> layerOfTo_;   // per unmatched step of the new picture: its layer
    std::vector<int> layerOfFrom_; // per unmatched step of the old picture: its layer
    std::vector<Layer> layers_;
    // leaving_[0]: old steps drawn first; leaving_[j + 1]: those drawn after new step j.
    std::vector<std::vector<int>> leaving_;
    int lastRoot_ = -2, lastLayerItem_ = -2; // while the layers are being made
};

} // namespace platform::ui
