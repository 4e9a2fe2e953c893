#include "platform/ui/render/TransitionCurve.h"

#include <cmath>

namespace platform::ui {

namespace {

// w * duration: the spring is 98.7 % of the way when the duration ends, so scaling the rest away
// leaves no visible jump.
constexpr double settle = 6.3;

double spring(double wt) {
    return 1 - (1 + wt) * std::exp(-wt);
}

} // namespace

double TransitionCurve::progress(double seconds) const {
    if (!(duration > 0) || seconds >= duration) return 1;
    if (!(seconds > 0)) return 0;
    return spring(settle * seconds / duration) / spring(settle);
}

double TransitionCurve::frameTime(int frame, int frames) const {
    if (frames <= 1) return duration;
    return duration * frame / (frames - 1);
}

} // namespace platform::ui
