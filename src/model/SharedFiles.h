#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace larkspin {

// done.json: ids of reminders the host app has completed.
using DoneSet = std::set<std::string, std::less<>>;
// ticks.json: reminder id -> time (ms since 1970) of the user's last tick in a widget.
using TickTable = std::map<std::string, double, std::less<>>;

using DoneRef = std::shared_ptr<const DoneSet>;
using TicksRef = std::shared_ptr<const TickTable>;

// The tick window: for 3 seconds after a tick the reminder lingers, ticked and struck through,
// and a second tick undoes the first. The timeline's entry that lets the reminder go comes at
// 3.05 s, just outside the window, so that it is never drawn on the edge.
struct TickWindow {
    static constexpr double seconds = 3;
    static constexpr double settledSeconds = 3.05;
};

} // namespace larkspin
