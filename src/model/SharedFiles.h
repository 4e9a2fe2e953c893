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

} // namespace larkspin
