#include "platform/ui/layout/GeometryText.h"

#include <cmath>
#include <cstdio>

namespace platform::ui {

std::string pointsText(double value) {
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string s = buffer;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string rectText(Rect r) {
    return "(" + pointsText(r.x) + ", " + pointsText(r.y) + ", " + pointsText(r.width) + " x " +
           pointsText(r.height) + ")";
}

} // namespace platform::ui
