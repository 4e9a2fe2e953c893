#pragma once
#include "platform/ui/layout/Geometry.h"

#include <string>

namespace platform::ui {

// Lengths and rectangles as the text dumps write them: to two decimals, trailing zeros dropped
// ("12", "12.5", "-3.25"), so that dumps stay the same across the last bits of floating point.
std::string pointsText(double value);
// "(x, y, width x height)"
std::string rectText(Rect rect);

} // namespace platform::ui
