#pragma once
#include <string>
#include <vector>

// The names of the zones in the system's time-zone database ("Europe/Berlin", "UTC"), sorted:
// what --tz may name, for suggesting the closest one to a mistyped name.
std::vector<std::string> zoneNames();
