#pragma once
#include "platform/ui/layout/LayoutBox.h"
#include "platform/ui/layout/TextMeasurer.h"
#include "platform/ui/tree/Environment.h"
#include "platform/ui/tree/Node.h"

namespace platform::ui {

// Lays a tree out in the room given, as the platform's toolkit does: each parent proposes a size,
// the child answers with its own, and the parent places it. The root is proposed `size` and
// placed at the origin. Layout cannot fail: every tree gets frames, odd values included.
//
// The rules where the platform leaves a choice:
// - Default spacing between two stack children is 8 points, except that a Spacer takes no
//   default spacing (its minimum length is the gap) and two texts above each other are set
//   4 points apart. A Spacer without a minimum length has a minimum of 8.
// - In a stack, a Spacer is offered the room the other children of its priority group leave it;
//   those are offered the room left less the Spacers' minimum lengths. (Without this a text
//   beside a Spacer would get half the row, which the platform does not do.)
// - A text offered no width at all answers zero width and one line: it may always be cut off.
// - Symbol images align on their baseline like text, as the platform's symbols do.
//
// Right to left: sizes do not depend on the direction, so measuring is the same; placing works
// in leading/trailing terms throughout and turns them into left/right only when it writes a
// frame. Stack order, alignments, padding edges, frames, overlays and offsets thus all swap
// sides, as the platform does, and hit regions taken from the frames follow.
//
// The boxes share the ownership of the tree, so they stay readable after the caller lets it go.
LayoutBox layout(NodePtr root, Size size, const TextMeasurer& measurer,
                 LayoutDirection direction = LayoutDirection::leftToRight);

} // namespace platform::ui
