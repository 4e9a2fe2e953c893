#pragma once

namespace platform::ui {

// How far a transition between two entries has come at a moment: a critically damped spring
//
//     x(t) = 1 - (1 + w t) e^(-w t),   w = 6.3 / duration,
//
// scaled by 1 / x(duration) so that it ends at exactly 1 when the duration is over. It starts at
// rest, moves fastest a sixth of the way in and settles without overshoot (a transition's
// opacity and scale must not pass their end values). The default lasts 0.35 s, about as long as
// the desktop's own spring between widget entries. The page plays the same curve.
struct TransitionCurve {
    double duration = 0.35; // seconds

    // Progress 0...1 at `seconds` after the start; 0 before it, 1 from the end on.
    double progress(double seconds) const;
    // The moments of `frames` evenly spaced frames, the first at 0 and the last at the end.
    double frameTime(int frame, int frames) const;
};

} // namespace platform::ui
