#pragma once
// The shared folder both provider tests start from.
#include "intents/SharedFolder.h"

#include <string>

namespace larkspin::testing {

// widgets.json for `nowMs`: reminder "a" due in five hours; list "w" (Work) holding "b", due in
// two hours, and the undated "c"; meeting "m1" from one hour on to two.
inline std::string providersSnapshot(double nowMs) {
    constexpr double hourMs = 3600 * 1000.0;
    return R"({"v":1,"at":0,"reminders":[)" + reminderJson("a", nowMs + 5 * hourMs) +
           R"(],"places":[)" + placeJson("w", "Work", R"(["b","c"])", 2) + R"(],"more":[)" +
           reminderJson("b", nowMs + 2 * hourMs) + "," + reminderJson("c", std::nullopt) +
           R"(],"meetings":[)" + meetingJson("m1", nowMs + hourMs, nowMs + 2 * hourMs) +
           R"(],"words":{}})";
}

} // namespace larkspin::testing
